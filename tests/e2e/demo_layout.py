"""Where the demo content puts the six-button row's buttons on the 640 x 480
screen, by picture base, for the runs that click them. The content draws
each button right-aligned to its place's right edge (tools/demo/row_places.*):
the column at the right edge, the band above the full-width grids and the
window band below them, and the bookmarks in a line at the window's foot
(82 x 24, under the message text). A point 40 pixels left of the right edge
and 14 below the top lies on every button of the row (they are at least
80 x 24)."""

COLUMN_RIGHT, COLUMN_TOP, PITCH = 632, 84, 40
PAGE_BAND_TOP, PAGE_BAND_RIGHTS = 12, (520, 632)
WINDOW_TOP, WINDOW_LEFT_RIGHT = 364, 128
FOOT_LEFT, FOOT_TOP, FOOT_PITCH, FOOT_WIDTH = 136, 454, 90, 82


def column(slot):
    return COLUMN_RIGHT, COLUMN_TOP + PITCH * slot


def page_band(i):
    return PAGE_BAND_RIGHTS[i], PAGE_BAND_TOP


def window_left(row):
    return WINDOW_LEFT_RIGHT, WINDOW_TOP + PITCH * row


def window_right(row):
    return COLUMN_RIGHT, WINDOW_TOP + PITCH * row


def foot(i):
    return FOOT_LEFT + FOOT_PITCH * i + FOOT_WIDTH, FOOT_TOP


# (right, top) of each base's button.
PLACES = {
    4: column(8),
    12: page_band(0), 8: page_band(1),
    268: window_left(0), 272: window_left(1), 276: window_left(2),
    312: window_left(0), 316: window_left(1), 320: window_left(2), 324: window_right(0), 328: window_right(2),
    292: window_left(0), 296: window_left(1), 300: window_left(2), 304: window_right(0),
    360: window_right(2), 308: window_right(2), 348: window_right(2),
    368: foot(0), 372: foot(1), 376: foot(2), 364: column(4),
    20: column(0), 24: column(1), 28: column(2), 32: column(3), 36: column(4),
    80: column(0), 84: column(1), 88: column(2), 92: column(3), 96: column(4),
    148: column(0), 128: column(1), 132: column(2), 136: column(3), 140: column(4), 144: column(5),
    336: column(0), 340: column(0), 344: column(1), 352: column(3), 332: column(4),
}


def button(base):
    """A point on the button of picture base."""
    right, top = PLACES[base]
    return right - 40, top + 14


def fill_point(base):
    """A point of the button's fill, above its centred label: its look's
    colour shows there."""
    right, top = PLACES[base]
    return right - 4, top + 4
