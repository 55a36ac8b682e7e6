#pragma once

#include "image/picture_file.h"

#include <functional>
#include <optional>

class QWidget;

// How a picture is opened: openPicture, or a stand-in in the tests. It
// looks at the cancellation as openPicture does.
using PictureOpener = std::function<OpenedPicture(const QString& path, const image::Cancellation& cancel)>;

// Opens a picture for a window without stopping the window: the opening
// runs on a thread of its own while the program's windows keep repainting
// and their timers keep running, and a dialog "Otevírá se snímek…" over
// `parent` (window-modal, shown after half a second) lets the user cancel
// it, which stops a FITS helper at once and a photo's decoding between two
// bands of rows.
//
// Returns the picture, or nothing when the user cancelled. Throws
// image::PictureError as the opening does.
std::optional<OpenedPicture> openPictureAnswering(const QString& path, QWidget* parent,
                                                  const PictureOpener& open = {});
