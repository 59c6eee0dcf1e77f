// PageRecorder: a page recorded once as a list of drawing commands and
// replayed onto the screen, a printer, a PDF or an image.
//
// Pages are drawn in report pixels, 96 to the inch, onto a TPageRecorder,
// a paint device of that resolution: any QPainter drawing works on it (the
// printables' own drawing routines, rich text, images). Replaying calls the
// same QPainter operations on the target painter, whose transform maps
// report pixels onto its device, so text stays text (selectable in a PDF,
// its font embedded) and lines and pictures keep their precision.
#pragma once

#include <QPaintDevice>

#include <memory>
#include <vector>

class QPainter;
class TPageRecording;

// One page as recorded.
class TRecordedPage {
public:
  // A blank page Width by Height report pixels.
  TRecordedPage(int Width, int Height);
  ~TRecordedPage();
  TRecordedPage(TRecordedPage&&) noexcept;
  TRecordedPage& operator=(TRecordedPage&&) noexcept;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Empty() const;

  // Draws the page onto Painter as it was recorded; the painter's current
  // transform places report pixels on its device. The painter's state is
  // as it was afterwards.
  void Play(QPainter& Painter) const;

private:
  friend class TPageRecorder;
  int FWidth, FHeight;
  std::unique_ptr<TPageRecording> FRecording;
};

// The paint device that records onto a page: open a QPainter on it, draw,
// end the painter. Drawing adds to what the page already holds.
class TPageRecorder : public QPaintDevice {
public:
  explicit TPageRecorder(TRecordedPage& Page);
  ~TPageRecorder() override;
  QPaintEngine* paintEngine() const override;

protected:
  int metric(PaintDeviceMetric Metric) const override;

private:
  TRecordedPage& FPage;
  std::unique_ptr<QPaintEngine> FEngine;
};
