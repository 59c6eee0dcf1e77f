// ombArtwork: the designer's images, drawn for it as SVG and compiled into
// the program with Qt's resource system.
#pragma once

#include <QImage>

#include <string_view>

class TImageList;

// The images of the editor's tool bars, in the order of their indices:
// new, save, load, the eight palette classes, preview.
inline constexpr int OmbToolbarImageCount = 12;

// The image of that name ("logo", "controlbar", "palette", "ok",
// "cancel", or a tool bar image by index with OmbToolbarImage), drawn at
// its own size, or at Size when one is given. Raises Exception naming an
// image that does not exist.
QImage OmbImage(std::string_view Name, QSize Size = {});
QImage OmbToolbarImage(int Index, QSize Size = {});
// Adds the tool bar images to List, at the list's size.
void AddToolbarImages(TImageList* List);
// A button glyph of two images side by side: normal and disabled.
QImage OmbTwoImageGlyph(std::string_view Name);

// Makes the compiled-in images available; idempotent. The start-up calls it.
void InitializeArtwork();
