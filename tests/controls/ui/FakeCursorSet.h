#pragma once
// While one of these lives, the program's cursor set has cells 17, 18 and 51
// and no other, each told apart by its hot spot; afterwards no lookup is
// installed, also when an assertion returns early.
#include <QCursor>
#include <QPixmap>
#include <optional>

#include "controls/ProgramCursors.h"

class FakeCursorSet {
public:
    FakeCursorSet() {
        SetProgramCursorLookup([](int index) -> std::optional<QCursor> {
            if (index != 17 && index != 18 && index != 51) return std::nullopt;
            QPixmap image(32, 32);
            image.fill(Qt::black);
            return QCursor(image, index % 32, index / 32);
        });
    }
    ~FakeCursorSet() { SetProgramCursorLookup({}); }
    FakeCursorSet(const FakeCursorSet&) = delete;
    FakeCursorSet& operator=(const FakeCursorSet&) = delete;

    // The cell a cursor of this set stands for; minus the shape of one of Qt's.
    static int Cell(const QCursor& cursor) {
        return cursor.shape() == Qt::BitmapCursor ? cursor.hotSpot().x() + 32 * cursor.hotSpot().y() : -cursor.shape();
    }
};
