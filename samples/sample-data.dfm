object dmSample: TDataModule
  object qryCustomers: TQuery
    DatabaseName = '../build/share/ombrel/sample.sqlite'
    SQL.Strings = (
      'SELECT id, name, contact, address, city, country, phone, email,'
      '       customer_since, credit_limit, vip, logo'
      'FROM customers ORDER BY name')
  end
  object qryOrders: TQuery
    DatabaseName = '../build/share/ombrel/sample.sqlite'
    SQL.Strings = (
      'SELECT o.id, o.customer_id, c.name AS customer, c.city, c.country,'
      '       o.order_date, o.ship_date, o.status, o.paid'
      'FROM orders o JOIN customers c ON c.id = o.customer_id'
      'ORDER BY c.name, o.order_date, o.id')
  end
  object dsOrders: TDataSource
    DataSet = qryOrders
  end
  object qryLines: TQuery
    DatabaseName = '../build/share/ombrel/sample.sqlite'
    DataSource = dsOrders
    SQL.Strings = (
      'SELECT line_no, description, quantity, unit_price, discount, amount'
      'FROM order_lines WHERE order_id = :id ORDER BY line_no')
  end
  object qryLabels: TQuery
    DatabaseName = '../build/share/ombrel/sample.sqlite'
    SQL.Strings = (
      'SELECT name, contact, address, city, country'
      'FROM customers ORDER BY country, city, name')
  end
end
