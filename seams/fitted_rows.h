#pragma once

#include <QObject>

class QEvent;
class QScrollArea;
class QWidget;

// Fits a scroll area of rows, one below the other, to its rows: it asks for their height
// up to half its screen, and past that they scroll; it is always wide enough for them
// beside a vertical scroll bar, so they never scroll sideways; without rows it is hidden.
// An open window that grows moves up as far as it must to keep its bottom, where its
// buttons are, on the screen.
class fitted_rows : public QObject
{
    Q_OBJECT
public:
    // The area holds its rows' widget already. From now on the rows are fitted again
    // whenever their layout takes new sizes (a row shows a longer name, say). Owned by
    // the area.
    explicit fitted_rows(QScrollArea* area);

    // Call when rows came or went: at once, so that a window not open yet opens at
    // their size and an open one grows before the next paint.
    void fit();
    // A row just added is what the user works on next: it is scrolled into view once
    // it has been laid out.
    void bring_into_view(QWidget* row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollArea* area_; // parent
    QWidget* rows_;     // the area's; kept, as the rows outlive the area's own destructor
};
