// ImgList: lists of same-sized images, drawn by index (tool bar buttons).
#pragma once

#include "controls/Graphics.h"

#include <memory>
#include <vector>

class TImageList : public TComponent {
  OMB_CLASS(TImageList, TComponent)
public:
  explicit TImageList(TComponent* AOwner);
  ~TImageList() override;
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  int Count() const { return static_cast<int>(FImages.size()); }
  // Adds the image (scaled to the list's size); a wider bitmap is split
  // into several images. Returns the index of the first one.
  int Add(TBitmap* Image, TBitmap* Mask = nullptr);
  int AddImage(const QImage& Image);
  void Delete(int Index);
  void Clear();
  // The image at Index; raises EInvalidOperation naming the index when absent.
  const QImage& Image(int Index) const;
  void GetBitmap(int Index, TBitmap* Image) const;
  void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true) const;

private:
  int FWidth = 16;
  int FHeight = 16;
  std::vector<std::unique_ptr<QImage>> FImages;
};
