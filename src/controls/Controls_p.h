// Not public API: the Qt side of the controls layer.
#pragma once

#include "controls/Controls.h"

#include <QPointer>
#include <QWidget>

// Watches a control's widget and its parts and hands their events to the
// control, with exceptions stopped at this boundary.
class TControlLink final : public QObject {
public:
  explicit TControlLink(TControl* AControl) : Control(AControl) {}
  bool eventFilter(QObject* Watched, QEvent* Event) override;

  TControl* Control;
  QPointer<QWidget> Widget;
  std::vector<QPointer<QWidget>> Parts;
};

// The widget of controls that paint themselves: its paint event runs the
// control's Paint with the canvas on a painter.
class TControlWidget : public QWidget {
public:
  explicit TControlWidget(TControl* AControl, Qt::WindowFlags Flags = {})
      : QWidget(nullptr, Flags), FControl(AControl) {}
  void Detach() { FControl = nullptr; }

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  TControl* FControl;
};

QCursor QtCursor(TCursor Cursor);

// Whether a window of the application other than Except is on screen and
// stays on top of the others. Modal windows opened meanwhile must stay on
// top too, or they open hidden behind it and the program looks hung.
bool StayOnTopWindowShown(const QWidget* Except);

// Raises EInvalidOperation when InitControlsLayer has not run: forms and
// data modules join the screen's lists.
void RequireControlsLayer();
