// make_sample_db: writes the sample database of the demos and tests.
//
//   make_sample_db OUTPUT.sqlite
//
// Customers, products, orders and order lines of an invented Spanish food
// wholesaler, with dates, money, long text with accents, rich text and PNG
// pictures drawn here. The output depends on nothing but this file: the
// pseudo-random numbers come from a fixed seed and the pictures have no text
// (text would depend on the fonts installed).
#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// std::mt19937's output is fixed by the standard; the distributions of
// <random> are not, so ranges are taken by hand.
std::mt19937 Rng(20240305);

// The raw generator output is taken modulo N, so the sequence is the same on every platform; N
// must be positive. Each call consumes one draw, so adding, removing or reordering any call below
// changes every value drawn after it, and with it the whole database.
int Pick(int N) { return static_cast<int>(Rng() % static_cast<unsigned>(N)); }
// Both ends are included: Between(1, 5) is 1 + Pick(5), one of 1 to 5.
int Between(int Low, int High) { return Low + Pick(High - Low + 1); }

// The array is taken by reference so N is the deduced element count; an entry listed more than
// once, as in Statuses and Discounts, is drawn proportionally more often.
template <class T, size_t N>
const T& Any(const T (&Items)[N]) {
  return Items[Pick(static_cast<int>(N))];
}

// Every failure goes through here and exits with status 1 before the temporary file is renamed, so
// the target is left as it was.
[[noreturn]] void Fail(const QString& What) {
  std::fprintf(stderr, "make_sample_db: %s\n", qPrintable(What));
  std::exit(1);
}

// Runs a statement that is already prepared and bound; the message carries the SQL text so the
// failing insert can be found.
void Exec(QSqlQuery& Query) {
  if (!Query.exec()) Fail(Query.lastError().text() + " in " + Query.lastQuery());
}

void Exec(QSqlDatabase& Db, const QString& Sql) {
  QSqlQuery Query(Db);
  if (!Query.exec(Sql)) Fail(Query.lastError().text() + " in " + Sql);
}

// Converts whole cents to a decimal amount, so 895 becomes 8.95. Sums are kept in cents and
// converted only when bound.
QVariant Money(long long Cents) { return static_cast<double>(Cents) / 100.0; }

// Encodes into memory so the bytes can be bound straight into an IMAGE column; an encoding failure
// ends the run.
QByteArray Png(const QImage& Image) {
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  if (!Image.save(&Buffer, "PNG")) Fail(QStringLiteral("cannot encode a PNG image"));
  return Bytes;
}

// Wraps the hue into 0 to 359 so callers may pass sums: DrawLogo's H + 180 with H = 300 gives 480,
// taken as 120. Every hue passed here is non-negative.
QColor Hue(int H, int S = 170, int V = 210) { return QColor::fromHsv(H % 360, S, V); }

// A logo: a rounded badge with a geometric emblem.
QByteArray DrawLogo(int Index) {
  // ARGB filled transparent so the corners outside the rounded badge stay see-through.
  QImage Image(64, 64, QImage::Format_ARGB32);
  Image.fill(Qt::transparent);
  QPainter P(&Image);
  // Antialiasing smooths the rounded badge, the emblem and the central dot drawn below.
  P.setRenderHint(QPainter::Antialiasing);
  // The hue steps 47 degrees per customer: index 1 gives 47, index 2 gives 94, and index 8 wraps
  // from 376 to 16.
  int H = (Index * 47) % 360;
  QLinearGradient Fill(0, 0, 64, 64);
  Fill.setColorAt(0, Hue(H, 120, 240));
  Fill.setColorAt(1, Hue(H, 200, 150));
  P.setPen(QPen(Hue(H, 220, 90), 2));
  P.setBrush(Fill);
  P.drawRoundedRect(QRectF(3, 3, 58, 58), 12, 12);
  P.setPen(Qt::NoPen);
  P.setBrush(QColor(255, 255, 255, 220));
  // The emblem cycles with the index: 1 triangle, 2 diamond, 3 star, 4 circle, then again from 5.
  switch (Index % 4) {
    case 0: P.drawEllipse(QPointF(32, 32), 16, 16); break;
    case 1: {
      QPolygonF Triangle{{32, 12}, {52, 50}, {12, 50}};
      P.drawPolygon(Triangle);
      break;
    }
    case 2: {
      QPolygonF Diamond{{32, 10}, {54, 32}, {32, 54}, {10, 32}};
      P.drawPolygon(Diamond);
      break;
    }
    default: {
      QPainterPath Star;
      // Ten points 36 degrees apart, alternating outer radius 21 and inner radius 9, starting at
      // -90 degrees so point 0 is straight up at (32, 12); the star's centre sits one pixel below
      // the badge's.
      for (int I = 0; I < 10; ++I) {
        double R = I % 2 ? 9 : 21;
        double A = (I * 36 - 90) * 3.14159265358979 / 180;
        QPointF Pt(32 + R * std::cos(A), 33 + R * std::sin(A));
        if (I == 0)
          Star.moveTo(Pt);
        else
          Star.lineTo(Pt);
      }
      Star.closeSubpath();
      P.drawPath(Star);
    }
  }
  // The central dot takes the hue opposite the badge's.
  P.setBrush(Hue(H + 180, 200, 200));
  P.drawEllipse(QPointF(32, 32), 5, 5);
  P.end();
  return Png(Image);
}

// A product picture: a shelf scene with a bottle, a jar, a box or a wheel.
QByteArray DrawProduct(int Index, int Shape) {
  // RGB32 has no alpha channel; the gradient fill covers every pixel, so no separate clear is
  // needed.
  QImage Image(96, 72, QImage::Format_RGB32);
  QPainter P(&Image);
  P.setRenderHint(QPainter::Antialiasing);
  QLinearGradient Sky(0, 0, 0, 72);
  Sky.setColorAt(0, QColor(250, 246, 236));
  Sky.setColorAt(1, QColor(222, 210, 188));
  P.fillRect(Image.rect(), Sky);
  // The bottom 12 rows are a brown shelf, and every shape below stands on it at y = 60.
  P.fillRect(QRect(0, 60, 96, 12), QColor(150, 110, 70));
  // The hue steps 67 per product, offset by 20: product 1 gets 87, product 20 gets 1360, wrapped
  // to 280.
  QColor Body = Hue(Index * 67 + 20, 160, 190);
  P.setPen(QPen(Body.darker(160), 1.5));
  P.setBrush(Body);
  // Shape comes from the product table: 0 bottle, 1 jar, 2 box, any other value the cheese wheel.
  switch (Shape) {
    case 0:  // bottle
      P.drawRoundedRect(QRectF(38, 24, 20, 36), 5, 5);
      P.drawRect(QRectF(44, 10, 8, 15));
      P.setBrush(QColor(245, 240, 220));
      P.drawRect(QRectF(40, 36, 16, 12));
      break;
    case 1:  // jar
      P.drawRoundedRect(QRectF(30, 26, 36, 34), 8, 8);
      P.setBrush(Body.darker(130));
      P.drawRect(QRectF(32, 20, 32, 7));
      break;
    case 2:  // box
      P.drawRect(QRectF(22, 28, 52, 32));
      P.setBrush(Body.lighter(130));
      P.drawPolygon(QPolygonF{{22, 28}, {34, 18}, {86, 18}, {74, 28}});
      break;
    default:  // wheel of cheese
      // A lower ellipse with a lighter one drawn over it gives the wheel a visible top face.
      P.drawEllipse(QRectF(20, 30, 56, 30));
      P.setBrush(Body.lighter(120));
      P.drawEllipse(QRectF(20, 24, 56, 26));
      break;
  }
  P.end();
  return Png(Image);
}

// RTF wants 8-bit text: Latin-1 letters as \'hh, the rest as \uN.
QString RtfText(const QString& Text) {
  QString R;
  for (QChar C : Text) {
    ushort U = C.unicode();
    if (U == '\\' || U == '{' || U == '}')
      R += QLatin1Char('\\') + C;
    else if (U < 128)
      R += C;
    else if (U < 256)
      R += QStringLiteral("\\'%1").arg(U, 2, 16, QLatin1Char('0'));
    else
      R += QStringLiteral("\\u%1?").arg(static_cast<short>(U));
  }
  return R;
}

// Notes draws from these without repeats, so no single call can ask for more than twenty.
const char* const Sentences[] = {
    "Cliente desde hace años; paga siempre a treinta días.",
    "Prefiere que las entregas se hagan por la mañana, antes de las diez.",
    "En verano el almacén cierra los sábados por la tarde.",
    "Solicita factura electrónica y albarán firmado en cada envío.",
    "El responsable de compras es muy exigente con la calidad y revisa cada pedido a la llegada.",
    "¿Descuento por volumen? Sí, a partir de cincuenta unidades del mismo artículo.",
    "La dirección de entrega está en un polígono industrial de difícil acceso para camiones grandes.",
    "Ha mostrado interés por los productos ecológicos y de comercio justo.",
    "Atención: el muelle de carga sólo admite palés europeos.",
    "Pidió información sobre el turrón y el mazapán para la campaña de Navidad.",
    "Nuestra comercial, Begoña Íñiguez, visita la tienda cada dos meses.",
    "Devolvió un lote de aceite por un error en el etiquetado; se resolvió sin coste alguno.",
    "Acepta pedidos urgentes con un recargo del quince por ciento.",
    "El señor Muñoz prefiere que le llamen al móvil y no al teléfono fijo.",
    "Su clientela crece en Andalucía y Extremadura, sobre todo en temporada turística.",
    "Los pagos atrasados del último trimestre ya están regularizados.",
    "Quiere recibir el catálogo impreso además del electrónico.",
    "¡Muy satisfecho con el jamón ibérico de la última campaña!",
    "Comparte almacén con otra empresa: conviene avisar con antelación de cada entrega.",
    "La tienda reabrió tras una reforma integral en otoño.",
};

// Contact names combine a random first and last name; Ascii strips their accents when the email is
// built.
const char* const Firsts[] = {"José", "María", "Begoña", "Iñaki", "Ángela", "Andrés", "Lucía", "Joaquín",
                              "Inés", "Raúl",  "Mónica", "Tomás", "Núria",  "Óscar",  "Sofía", "Julián"};
const char* const Lasts[] = {"Núñez", "Peña",      "Ibáñez", "Muñoz",   "García", "Martínez", "López",   "Sánchez",
                             "Gómez", "Fernández", "Díaz",   "Álvarez", "Romero", "Castaño",  "Ordóñez", "Sáez"};
// Names are built cyclically from Kinds (8), Trades (12) and Forms (4), so the pattern repeats
// every 24 customers: customer 25 gets the same name as customer 1, which the schema allows since
// name is not unique.
const char* const Kinds[] = {"Distribuciones", "Comercial",    "Almacenes",     "Ultramarinos",
                             "Bodegas",        "Delicatessen", "Supermercados", "Cooperativa"};
const char* const Trades[] = {"del Norte", "La Alhambra", "Sol y Mar", "El Olivar",   "Castañar",  "Aragón",
                              "La Mancha", "Cantábrico",  "Triana",    "Los Ángeles", "Peñíscola", "El Pilar"};
const char* const Forms[] = {"S.L.", "S.A.", "e Hijos", "S. Coop."};
// Prefix is the dialling prefix; FillCustomers appends two random groups of digits.
struct TCity {
  const char* Name;
  const char* Country;
  const char* Prefix;
};
const TCity Cities[] = {
    {"Madrid", "España", "+34 91"},    {"Barcelona", "España", "+34 93"}, {"Sevilla", "España", "+34 95"},
    {"Valencia", "España", "+34 96"},  {"Bilbao", "España", "+34 94"},    {"Zaragoza", "España", "+34 976"},
    {"Málaga", "España", "+34 952"},   {"A Coruña", "España", "+34 981"}, {"Córdoba", "España", "+34 957"},
    {"León", "España", "+34 987"},     {"Ávila", "España", "+34 920"},    {"Cádiz", "España", "+34 956"},
    {"Lisboa", "Portugal", "+351 21"}, {"México", "México", "+52 55"},    {"Buenos Aires", "Argentina", "+54 11"},
};
const char* const Streets[] = {
    "Calle Mayor",     "Avenida de la Constitución", "Plaza de España", "Calle Real", "Paseo de Gracia",
    "Calle de Alcalá", "Avenida del Puerto",         "Ronda de Triana"};

// PriceCents is the unit price in whole cents so line amounts can be worked out exactly; Shape
// picks the DrawProduct picture.
struct TProduct {
  const char* Name;
  const char* Category;
  int PriceCents;
  int Shape;
  const char* Description;
};
// Row order fixes product ids: the first entry is id 1, and FillOrders stores ProductIndex + 1 to
// match.
const TProduct Products[] = {
    {"Aceite de oliva virgen extra 1 l", "Aceites", 895, 0,
     "Aceite de primera presión en frío, de aceitunas picual de Jaén. Sabor afrutado, con un ligero picor final."},
    {"Jamón ibérico de bellota", "Embutidos", 38900, 2,
     "Pieza entera curada durante treinta y seis meses en bodega natural. Se sirve con soporte y cuchillo."},
    {"Queso manchego curado", "Quesos", 1650, 3,
     "Queso de oveja manchega con denominación de origen, curado nueve meses. Corteza natural, pasta firme."},
    {"Turrón de Jijona", "Dulces", 725, 2,
     "Turrón blando de almendra marcona y miel. Elaboración artesanal según la receta tradicional."},
    {"Azafrán de La Mancha 2 g", "Especias", 1190, 1,
     "Hebras seleccionadas a mano en otoño. Un gramo basta para una paella de ocho raciones."},
    {"Pimentón de la Vera", "Especias", 345, 1,
     "Pimentón ahumado con leña de encina. Versión dulce, ideal para embutidos y guisos."},
    {"Membrillo artesano", "Dulces", 410, 2,
     "Dulce de membrillo cocido a fuego lento. Acompañamiento clásico del queso curado."},
    {"Miel de brezo", "Dulces", 690, 1,
     "Miel oscura de sabor intenso, recogida en los montes de León. Cristaliza con el frío: no es un defecto."},
    {"Sidra natural asturiana", "Bebidas", 299, 0,
     "Sidra sin gas añadido, para escanciar. Se conserva mejor en posición vertical y en lugar fresco."},
    {"Vino de Rioja crianza", "Bebidas", 1150, 0,
     "Tempranillo con doce meses en barrica de roble. Notas de vainilla y fruta madura."},
    {"Cava brut nature", "Bebidas", 990, 0,
     "Método tradicional, sin azúcar añadido. Burbuja fina y persistente; servir entre seis y ocho grados."},
    {"Mazapán de Toledo", "Dulces", 860, 2,
     "Figuritas de almendra y azúcar horneadas. Producto típico de la Navidad toledana."},
    {"Chorizo de León", "Embutidos", 575, 2,
     "Chorizo curado de herradura, elaborado con pimentón de la Vera y ajo. Puede ser dulce o picante."},
    {"Anchoas del Cantábrico", "Conservas", 1425, 1,
     "Filetes en aceite de oliva, salazón mínima de seis meses. Pescadas en primavera en Santoña."},
    {"Espárragos de Navarra", "Conservas", 630, 1,
     "Espárragos blancos gruesos, pelados a mano. Textura tierna, sin hebras."},
    {"Alubias de Tolosa", "Legumbres", 540, 2,
     "Alubias negras de cultivo tradicional. Cocción lenta, sin remojo previo prolongado."},
    {"Lentejas pardinas", "Legumbres", 265, 2,
     "Lenteja pequeña que no necesita remojo. Mantiene la forma tras la cocción."},
    {"Garbanzos de Fuentesaúco", "Legumbres", 395, 2,
     "Garbanzo mantecoso de tamaño medio. Indicación geográfica protegida."},
    {"Torta del Casar", "Quesos", 1875, 3,
     "Queso de pasta blanda y cremosa. Se abre por arriba y se toma a cucharadas."},
    {"Café molido de tueste natural", "Bebidas", 475, 2,
     "Mezcla de arábica de Colombia y Brasil, molienda media para cafetera italiana."},
};

// Entregado is listed three times in six, so about half the orders come out delivered.
const char* const Statuses[] = {"Pendiente", "Enviado", "Entregado", "Entregado", "Entregado", "Cancelado"};

// NFD splits each accented letter into its base letter and a combining mark; the mark is not ASCII
// and is dropped, as are spaces and punctuation. "Los Ángeles" becomes "losangeles" and "Iñaki"
// becomes "inaki".
std::string Ascii(const QString& S) {
  QString D = S.normalized(QString::NormalizationForm_D);
  std::string R;
  for (QChar C : D)
    if (C.unicode() < 128 && (C.isLetterOrNumber())) R += static_cast<char>(C.toLower().unicode());
  return R;
}

// SQLite accepts declared type names such as CURRENCY, IMAGE and RICHTEXT as written and keeps
// them in the schema text; only their affinity affects how values are stored.
void CreateSchema(QSqlDatabase& Db) {
  Exec(Db,
       "CREATE TABLE customers ("
       " id INTEGER PRIMARY KEY,"
       " name VARCHAR(60) NOT NULL,"
       " contact VARCHAR(40),"
       " address VARCHAR(60),"
       " city VARCHAR(30),"
       " country VARCHAR(30),"
       " phone VARCHAR(20),"
       " email VARCHAR(60),"
       " customer_since DATE,"
       " credit_limit CURRENCY,"
       " vip BOOLEAN,"
       " notes TEXT,"
       " logo IMAGE)");
  Exec(Db,
       "CREATE TABLE products ("
       " id INTEGER PRIMARY KEY,"
       " name VARCHAR(40) NOT NULL,"
       " category VARCHAR(20),"
       " unit_price CURRENCY,"
       " stock INTEGER,"
       " weight_kg FLOAT,"
       " description TEXT,"
       " promotion RICHTEXT,"
       " photo IMAGE)");
  Exec(Db,
       "CREATE TABLE orders ("
       " id INTEGER PRIMARY KEY,"
       " customer_id INTEGER NOT NULL REFERENCES customers(id),"
       " order_date DATE,"
       " entered_at DATETIME,"
       " ship_date DATE,"
       " status VARCHAR(12),"
       " paid BOOLEAN,"
       " total CURRENCY,"
       " remarks TEXT)");
  Exec(Db,
       "CREATE TABLE order_lines ("
       " id INTEGER PRIMARY KEY,"
       " order_id INTEGER NOT NULL REFERENCES orders(id),"
       " line_no SMALLINT,"
       " product_id INTEGER REFERENCES products(id),"
       " description VARCHAR(40),"
       " quantity INTEGER,"
       " unit_price CURRENCY,"
       " discount FLOAT,"
       " amount CURRENCY)");
  // The two indexes cover the columns by which an order's customer and an order's lines are looked
  // up.
  Exec(Db, "CREATE INDEX orders_customer ON orders(customer_id)");
  Exec(Db, "CREATE INDEX lines_order ON order_lines(order_id)");
}

// Draws until Count distinct sentences are found, each rejected repeat consuming a draw, then
// joins them with spaces. A Count above twenty would never finish; callers ask for at most six.
QString Notes(int Count) {
  QStringList Parts;
  std::vector<int> Used;
  while (static_cast<int>(Parts.size()) < Count) {
    int I = Pick(static_cast<int>(std::size(Sentences)));
    if (std::find(Used.begin(), Used.end(), I) != Used.end()) continue;
    Used.push_back(I);
    Parts << QString::fromUtf8(Sentences[I]);
  }
  return Parts.join(QLatin1Char(' '));
}

constexpr int CustomerCount = 30;
constexpr int OrderCount = 120;
// Order dates start from this day, with a six-day window per order.
const QDate FirstDay(2023, 1, 2);

void FillCustomers(QSqlDatabase& Db) {
  QSqlQuery Q(Db);
  // Thirteen placeholders, one per column in table order; each pass binds exactly thirteen values
  // in that order before Exec runs them.
  Q.prepare("INSERT INTO customers VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
  for (int Id = 1; Id <= CustomerCount; ++Id) {
    QString Trade = QString::fromUtf8(Trades[(Id - 1) % std::size(Trades)]);
    QString Name = QString::fromUtf8(Kinds[(Id - 1) % std::size(Kinds)]) + ' ' + Trade + ' ' +
                   QString::fromUtf8(Forms[(Id - 1) % std::size(Forms)]);
    QString Contact = QString::fromUtf8(Any(Firsts)) + ' ' + QString::fromUtf8(Any(Lasts));
    const TCity& City = Any(Cities);
    QString Address = QString::fromUtf8(Any(Streets)) + QStringLiteral(", %1").arg(Between(1, 140));
    QString Phone =
        QString::fromUtf8(City.Prefix) + QStringLiteral(" %1 %2").arg(Between(100, 999)).arg(Between(1000, 9999));
    QString Email = QString::fromStdString(Ascii(Contact.section(' ', 0, 0)) + "@" + Ascii(Trade) + ".example");
    Q.addBindValue(Id);
    Q.addBindValue(Name);
    Q.addBindValue(Contact);
    Q.addBindValue(Address);
    Q.addBindValue(QString::fromUtf8(City.Name));
    Q.addBindValue(QString::fromUtf8(City.Country));
    Q.addBindValue(Phone);
    Q.addBindValue(Email);
    // A fixed start day plus 0 to 4699 days, stored as ISO text.
    Q.addBindValue(QDate(2010, 1, 1).addDays(Pick(4700)).toString(Qt::ISODate));
    // 10 to 200 steps of 50000 cents: limits from 5,000.00 to 100,000.00 in steps of 500.00.
    Q.addBindValue(Money(static_cast<long long>(Between(10, 200)) * 50000));
    // About one customer in four is VIP, stored as 1 or 0.
    Q.addBindValue(Pick(4) == 0 ? 1 : 0);
    // A few customers have no notes: readers must cope with nulls.
    Q.addBindValue(Id % 7 == 0 ? QVariant(QMetaType(QMetaType::QString)) : QVariant(Notes(Between(3, 6))));
    // Customers 7, 14, 21 and 28 get null notes and, since Notes is then not called, draw no
    // sentences. Logos use no draws and depend on the id alone.
    Q.addBindValue(DrawLogo(Id));
    Exec(Q);
  }
}

void FillProducts(QSqlDatabase& Db) {
  QSqlQuery Q(Db);
  // Nine placeholders, bound in column order once per product.
  Q.prepare("INSERT INTO products VALUES (?,?,?,?,?,?,?,?,?)");
  int Id = 0;
  for (const TProduct& Pr : Products) {
    ++Id;
    QString Name = QString::fromUtf8(Pr.Name);
    // The header declares Arial and one red colour used by \cf1 for the bold heading. %1 and %2
    // are filled in one call, so neither replacement can be mistaken for a marker, and %3 then
    // gets a threshold of 10 to 50 in steps of 5; "más" is already written escaped.
    QString Promotion = QStringLiteral(
                            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                            "{\\colortbl;\\red192\\green0\\blue0;}\\f0\\fs20 "
                            "{\\b\\cf1 %1} %2\\par "
                            "{\\i Precio especial para pedidos de m\\'e1s de %3 unidades.}\\par}")
                            .arg(RtfText(QStringLiteral("¡Oferta!")), RtfText(Name))
                            .arg(Between(2, 10) * 5);
    Q.addBindValue(Id);
    Q.addBindValue(Name);
    Q.addBindValue(QString::fromUtf8(Pr.Category));
    Q.addBindValue(Money(Pr.PriceCents));
    Q.addBindValue(Between(0, 400));
    // Weight from 0.10 to 3.00 kg in steps of 0.05.
    Q.addBindValue(Between(2, 60) * 0.05);
    Q.addBindValue(QString::fromUtf8(Pr.Description));
    Q.addBindValue(Promotion);
    Q.addBindValue(DrawProduct(Id, Pr.Shape));
    Exec(Q);
  }
}

void FillOrders(QSqlDatabase& Db) {
  QSqlQuery Order(Db), Line(Db);
  Order.prepare("INSERT INTO orders VALUES (?,?,?,?,?,?,?,?,?)");
  Line.prepare("INSERT INTO order_lines VALUES (?,?,?,?,?,?,?,?,?)");
  // Zero is listed three times in six, so half the lines carry no discount and the rest get 5, 10
  // or 15 percent.
  const int Discounts[] = {0, 0, 0, 5, 10, 15};
  // Line ids run on across all orders, while line_no restarts at 1 in each order.
  int LineId = 0;
  for (int Id = 1; Id <= OrderCount; ++Id) {
    // Each order owns a six-day window and falls on one of its first five days: order 1 on days 0
    // to 4, order 2 on days 6 to 10. Windows never overlap, so order dates rise with the id.
    QDate Day = FirstDay.addDays((Id - 1) * 6 + Pick(5));
    QString Status = QString::fromUtf8(Any(Statuses));
    long long Total = 0;
    // Lines are inserted before their order because the order's total is summed from them; both go
    // into the caller's single transaction.
    int Lines = Between(1, 5);
    for (int N = 1; N <= Lines; ++N) {
      int ProductIndex = Pick(static_cast<int>(std::size(Products)));
      const TProduct& Pr = Products[ProductIndex];
      int Quantity = Between(1, 48);
      int Discount = Any(Discounts);
      // Money is worked out in cents so that lines add up to the total.
      long long Amount = (static_cast<long long>(Quantity) * Pr.PriceCents * (100 - Discount) + 50) / 100;
      // Example: 3 units at 895 cents with 10 percent off gives 3 × 895 × 90 = 241650, plus 50 to
      // round half up, divided by 100 is 2417 cents, 24.17. Total adds these rounded cents, so it
      // equals the sum of the stored amounts.
      Total += Amount;
      Line.addBindValue(++LineId);
      Line.addBindValue(Id);
      Line.addBindValue(N);
      Line.addBindValue(ProductIndex + 1);
      Line.addBindValue(QString::fromUtf8(Pr.Name));
      Line.addBindValue(Quantity);
      Line.addBindValue(Money(Pr.PriceCents));
      // Stored as a percentage, 10 for ten percent, not as a fraction.
      Line.addBindValue(static_cast<double>(Discount));
      Line.addBindValue(Money(Amount));
      Exec(Line);
    }
    // Only sent or delivered orders get a ship date, and only they can be paid.
    bool Shipped = Status == QStringLiteral("Enviado") || Status == QStringLiteral("Entregado");
    Order.addBindValue(Id);
    // Drawn after the lines, so which draw lands here depends on how many lines the order had.
    Order.addBindValue(Between(1, CustomerCount));
    Order.addBindValue(Day.toString(Qt::ISODate));
    // Entry time falls on the order day, between 08:00:00 and 19:59:59.
    Order.addBindValue(
        QDateTime(Day, QTime(Between(8, 19), Pick(60), Pick(60))).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // Shipping is 1 to 9 days after the order; a null string variant binds SQL NULL for pending
    // and cancelled orders.
    Order.addBindValue(Shipped ? QVariant(Day.addDays(Between(1, 9)).toString(Qt::ISODate))
                               : QVariant(QMetaType(QMetaType::QString)));
    Order.addBindValue(Status);
    // Shipped orders are paid four times in five, others never.
    Order.addBindValue(Shipped && Pick(5) != 0 ? 1 : 0);
    Order.addBindValue(Money(Total));
    // About one order in three gets one to three remark sentences.
    Order.addBindValue(Pick(3) == 0 ? QVariant(Notes(Between(1, 3))) : QVariant(QMetaType(QMetaType::QString)));
    Exec(Order);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // QSqlDatabase needs the application object to load its driver plugins.
  QCoreApplication App(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample_db OUTPUT.sqlite\n");
    // Usage errors exit with 2; every other failure goes through Fail with 1.
    return 2;
  }
  QString Target = QString::fromLocal8Bit(argv[1]);
  // Written aside and renamed: a failed run never leaves a half database.
  QString Temp = Target + QStringLiteral(".part");
  // A .part left by an interrupted run is deleted; otherwise SQLite would open it and CREATE TABLE
  // would stop on the existing tables.
  QFile::remove(Temp);
  {
    // A named connection, so it can be removed by name once the block ends.
    QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sample"));
    Db.setDatabaseName(Temp);
    if (!Db.open()) Fail(Db.lastError().text());
    // No rollback journal is written; a run that dies leaves only the .part file, which is never
    // renamed and is deleted by the next run.
    Exec(Db, QStringLiteral("PRAGMA journal_mode = OFF"));
    CreateSchema(Db);
    // The schema is created before this; every row is inserted inside one transaction and
    // committed once.
    Db.transaction();
    FillCustomers(Db);
    FillProducts(Db);
    FillOrders(Db);
    if (!Db.commit()) Fail(Db.lastError().text());
    // The block ends Db's lifetime before removeDatabase, which expects no live handle to the
    // connection.
    Db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("sample"));
  // QFile::rename does not overwrite an existing file, so the old output is removed first.
  QFile::remove(Target);
  if (!QFile::rename(Temp, Target)) Fail(QStringLiteral("cannot write ") + Target);
  return 0;
}
