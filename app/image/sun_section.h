#pragma once

#include "image/sun_picture.h"

#include <QGroupBox>

class QLabel;
class MessageLabel;

// The section "Poloha Slunce v čase snímku": B0, P, L0 and the Carrington
// rotation for the picture's instant (and its observer, for a FITS header
// that gives one); dashes without a time. Under them, what was used where
// the header's Carrington position of the observer disagrees with its
// observer's position.
class SunSection : public QGroupBox {
public:
    SunSection();
    void show(const SunPictureFacts& facts);

private:
    QLabel* b0_ = nullptr;
    QLabel* p_ = nullptr;
    QLabel* l0_ = nullptr;
    QLabel* rotation_ = nullptr;
    MessageLabel* observerNote_ = nullptr;
};
