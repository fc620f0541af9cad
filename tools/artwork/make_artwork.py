#!/usr/bin/env python3
"""Draws the artwork of Tolmarin and of the Durirezo Orvanne package.

    make_artwork.py --resources DIR     the icon, the ten highlight pictures
                                        and the credits picture built into
                                        the program (src/resources)
    make_artwork.py --backgrounds DIR   the package's two page backgrounds,
                                        inst_off.bmp and seas_off.bmp

Both options may be given together. Everything is drawn procedurally and
deterministically: the same script writes the same bytes on every run.

The two pages of the main window are drawn as scenes. A page's background is
the scene with every area in its normal look; each highlight picture is the
same scene drawn with that one area lit (yellow frame or glow), cut out at
the area's place. So a highlight picture shown over the background matches
it pixel for pixel except where it lights up.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import imagefiles  # noqa: E402
import pixfont  # noqa: E402
from raster import (Canvas, Mask, clamp, cos_sin, fbm, gradient, halo,  # noqa: E402
                    hash01, mix, noise1, scale, smoothstep, value_noise)

PAGE_W, PAGE_H = 361, 446

# Highlight pictures: file name -> (page, left, top, width, height), in
# pixels on the page background.
PICTURES = {
    "no_space.bmp": ("install", 136, 84, 88, 86),
    "inst_about_on.bmp": ("install", 125, 0, 110, 52),
    "inst_cessna_on.bmp": ("install", 52, 188, 261, 81),
    "spring_on.bmp": ("season", 242, 66, 44, 79),
    "winter_on.bmp": ("season", 212, 66, 42, 79),
    "summer_on.bmp": ("season", 275, 66, 42, 79),
    "fall_on.bmp": ("season", 306, 67, 41, 79),
    "trashcan_on.bmp": ("season", 328, 385, 29, 36),
    "season_cessna_on.bmp": ("season", 1, 127, 163, 68),
    "season_about_on.bmp": ("season", 133, 4, 95, 43),
}
BACKGROUNDS = {"inst_off.bmp": "install", "seas_off.bmp": "season"}
CREDITS = "credits.bmp"
ICON = "tolmarin.ico"

# The season label's place on the season page: kept dark for white text.
SEASON_LABEL = (216, 145, 113, 24)

WHITE = (255, 255, 255)
YELLOW = (255, 221, 0)
DARK_YELLOW = (190, 140, 0)
NAVY = (18, 42, 104)
INK = (24, 30, 44)


# ================================================================ helpers

def region(canvas, x0, y0, x1, y1):
    """A mask over the part of the box [x0, x1] x [y0, y1] that lies on the
    canvas, or None when they do not meet."""
    ax = max(canvas.x0, int(x0 // 1) - 1)
    ay = max(canvas.y0, int(y0 // 1) - 1)
    bx = min(canvas.x0 + canvas.w, int(x1 // 1) + 2)
    by = min(canvas.y0 + canvas.h, int(y1 // 1) + 2)
    if bx <= ax or by <= ay:
        return None
    return Mask(ax, ay, bx - ax, by - ay)


def fill_polygon(canvas, points, colour, opacity=1.0):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    m = region(canvas, min(xs), min(ys), max(xs), max(ys))
    if m is not None:
        canvas.paint(m.polygon(points), colour, opacity)


def fill_ellipse(canvas, cx, cy, rx, ry, colour, opacity=1.0):
    m = region(canvas, cx - rx, cy - ry, cx + rx, cy + ry)
    if m is not None:
        canvas.paint(m.ellipse(cx, cy, rx, ry), colour, opacity)


def fill_rect(canvas, x, y, w, h, colour, opacity=1.0):
    m = region(canvas, x, y, x + w, y + h)
    if m is not None:
        canvas.paint(m.rect(x, y, w, h), colour, opacity)


def frame(canvas, x, y, w, h, width, colour, opacity=1.0):
    """A rectangular band of the given width just inside the box."""
    m = region(canvas, x, y, x + w, y + h)
    if m is not None:
        m.rect(x, y, w, h).rect(x + width, y + width, w - 2 * width, h - 2 * width, 0)
        canvas.paint(m, colour, opacity)


def lit_frame(canvas, x, y, w, h):
    """The yellow frame of a highlighted picture: two bright pixels outside
    and a darker line inside, so it stands out on light and dark ground."""
    frame(canvas, x, y, w, h, 2, YELLOW)
    frame(canvas, x + 2, y + 2, w - 4, h - 4, 1, DARK_YELLOW)


def text(canvas, string, x, y, cell, colour, slant=0.0, bold=0.0, cell_h=None,
         shadow=None, font=pixfont.REGULAR):
    """Sets a line of text with its top-left at (x, y); shadow is an optional
    (colour, opacity, offset) drawn first."""
    ch = cell if cell_h is None else cell_h
    width = font.width(string, cell) + bold + slant * ch * font.cap_rows + 4
    height = ch * (font.cap_rows + 2) + 4
    if shadow is not None:
        s_colour, s_opacity, off = shadow
        m = region(canvas, x - 2 + off, y - 2 + off, x + width + off, y + height + off)
        if m is not None:
            font.draw(m, string, x + off, y + off, cell, ch, slant, bold)
            canvas.paint(m, s_colour, s_opacity)
    m = region(canvas, x - 2, y - 2, x + width, y + height)
    if m is not None:
        font.draw(m, string, x, y, cell, ch, slant, bold)
        canvas.paint(m, colour)


def centred_text(canvas, string, cx, y, cell, colour, **kw):
    cell_h = kw.get("cell_h") or cell
    slant = kw.get("slant", 0.0)
    font = kw.get("font", pixfont.REGULAR)
    w = font.width(string, cell) + slant * cell_h * font.cap_rows / 2.0
    text(canvas, string, cx - w / 2.0, y, cell, colour, **kw)


def darken(canvas, mask, amount, tint=(0, 0, 0)):
    """Dims what lies under mask towards tint by the given fraction."""
    canvas.adjust(mask, lambda x, y, c: mix(c, tint, amount))


class Placement:
    """Puts a motif drawn in its own unit coordinates onto the page: scaled
    by s, turned by angle degrees (positive turns clockwise on the screen),
    with the unit origin at page point (px, py)."""

    def __init__(self, px, py, s, angle=0.0):
        self.px, self.py, self.s = px, py, s
        self.c, self.sn = cos_sin(angle)

    def __call__(self, x, y):
        return (self.px + self.s * (x * self.c - y * self.sn),
                self.py + self.s * (x * self.sn + y * self.c))

    def points(self, pts):
        return [self(x, y) for x, y in pts]

    def unit(self, X, Y):
        dx, dy = (X - self.px) / self.s, (Y - self.py) / self.s
        return (dx * self.c + dy * self.sn, -dx * self.sn + dy * self.c)


# ================================================================ the logo

# A gliding bird, in units of the emblem's radius around its centre.
_BIRD = [(-0.78, -0.22), (-0.52, -0.20), (-0.26, -0.08), (-0.08, 0.08), (0.0, 0.02),
         (0.08, 0.08), (0.26, -0.08), (0.52, -0.20), (0.78, -0.22), (0.50, 0.00),
         (0.24, 0.16), (0.10, 0.30), (0.03, 0.46), (-0.03, 0.46), (-0.10, 0.30),
         (-0.24, 0.16), (-0.50, 0.00)]


def draw_emblem(canvas, cx, cy, r):
    """The publisher's emblem: a navy disc with a white ring, a sky of its
    own, a red sun, a white bird gliding across and a wave below it."""
    m = region(canvas, cx - r, cy - r, cx + r, cy + r)
    if m is None:
        return
    canvas.paint(Mask(m.x0, m.y0, m.w, m.h).circle(cx, cy, r), NAVY)
    canvas.paint(Mask(m.x0, m.y0, m.w, m.h).ring(cx, cy, r * 0.86, r * 0.76), WHITE)

    def sky(x, y):
        return mix((40, 110, 200), (150, 200, 245), clamp((y - (cy - r)) / (1.6 * r)))
    canvas.paint(Mask(m.x0, m.y0, m.w, m.h).circle(cx, cy, r * 0.72), sky)
    canvas.paint(Mask(m.x0, m.y0, m.w, m.h).circle(cx + r * 0.30, cy - r * 0.30, r * 0.20),
                 (215, 45, 35))
    bird = [(cx + r * 0.9 * bx, cy + r * 0.9 * (by + 0.02)) for bx, by in _BIRD]
    canvas.paint(Mask(m.x0, m.y0, m.w, m.h).polygon(bird), WHITE)
    low = [(cx + r * 0.72 * (i / 8.0 - 0.5) * 2.0, cy + r * (0.44 + 0.05 * (i % 2))) for i in range(9)]
    wave = Mask(m.x0, m.y0, m.w, m.h).polyline(low, max(1.0, r * 0.07))
    clip = Mask(m.x0, m.y0, m.w, m.h).circle(cx, cy, r * 0.72)
    canvas.paint(_intersect(wave, clip), NAVY)


def _intersect(a, b):
    """The samples two masks over the same rectangle both cover."""
    out = Mask(a.x0, a.y0, a.w, a.h)
    for ra, rb, ro in zip(a.rows, b.rows, out.rows):
        ro[:] = bytes(x & y for x, y in zip(ra, rb))
    return out


def draw_logo(canvas, x, y, w, h):
    """Emblem and word mark, fitted into the box and centred in it."""
    r = h * 0.42
    font = pixfont.REGULAR
    word = "OSTREL"
    gap = r * 0.35
    cell = min((w - 2 * r - gap - 2) / font.width(word, 1.0), h * 0.62 / font.cap_rows / 1.15)
    cell_h = cell * 1.15
    total = 2 * r + gap + font.width(word, cell) + 0.8
    left = x + (w - total) / 2.0
    draw_emblem(canvas, left + r, y + h / 2.0, r)
    tx = left + 2 * r + gap
    ty = y + h / 2.0 - cell_h * font.cap_rows / 2.0 - cell_h * 0.6
    text(canvas, word, tx, ty, cell, NAVY, bold=cell * 0.45, cell_h=cell_h)
    # a red rule under the word mark
    fill_rect(canvas, tx, ty + cell_h * (font.cap_rows + 0.8), font.width(word, cell) + cell * 0.45,
              max(1.0, cell_h * 0.5), (205, 40, 35))


def logo_panel(canvas, x, y, w, h, lit):
    """The logo on a white card: a thin grey edge normally, a yellow frame
    when highlighted."""
    fill_rect(canvas, x, y, w, h, WHITE)
    if lit:
        lit_frame(canvas, x, y, w, h)
    else:
        frame(canvas, x, y, w, h, 1, (150, 160, 180))
    draw_logo(canvas, x + 5, y + 4, w - 10, h - 8)


# ================================================================ the aircraft

# A white high-wing single-engine aircraft seen from its left side, nose to
# the right, about 100 x 32 units.
_FUSELAGE = [(3.0, 14.2), (10.0, 13.4), (30.0, 11.6), (42.0, 9.6), (46.0, 8.2), (68.0, 8.2),
             (78.0, 12.4), (92.0, 13.4), (95.0, 14.8), (95.4, 18.3), (95.0, 21.8), (92.0, 23.0),
             (80.0, 24.6), (64.0, 25.8), (52.0, 25.6), (40.0, 22.8), (22.0, 19.6), (8.0, 17.0),
             (3.0, 15.8)]
_FIN = [(2.2, 14.6), (1.8, 3.4), (3.4, 2.2), (8.6, 2.4), (16.0, 8.2), (26.0, 12.0), (24.0, 13.0)]
_STABILISER = [(0.6, 15.0), (6.0, 14.4), (16.0, 14.6), (18.0, 15.4), (16.0, 16.2), (0.6, 16.4)]
_WING = [(44.5, 7.6), (52.0, 6.5), (62.0, 5.6), (67.0, 5.9), (69.2, 7.0), (68.4, 8.4), (60.0, 8.8),
         (44.5, 8.6)]
_WING_UNDERSIDE = [(44.5, 8.0), (68.8, 7.8), (68.4, 8.4), (60.0, 8.8), (44.5, 8.6)]
_REAR_WINDOW = [(48.5, 9.6), (58.6, 9.6), (58.6, 14.0), (49.8, 14.2), (47.6, 11.4)]
_FRONT_WINDOW = [(60.0, 9.6), (67.4, 9.6), (75.6, 13.4), (60.0, 14.0)]
_STRIPE = [(8.0, 15.2), (30.0, 15.0), (60.0, 15.8), (80.0, 16.0), (95.2, 16.6), (95.3, 18.6),
           (80.0, 18.4), (60.0, 18.6), (30.0, 17.4), (8.0, 16.4)]
_THIN_STRIPE = [(30.0, 18.4), (60.0, 19.8), (80.0, 19.6), (94.8, 19.6), (94.6, 20.4), (80.0, 20.6),
                (60.0, 20.8), (30.0, 19.0)]
_FIN_STRIPE = [(3.0, 5.2), (10.2, 5.4), (11.6, 6.6), (3.0, 6.6)]
_SPINNER = [(95.0, 15.2), (97.8, 16.4), (99.6, 18.3), (97.8, 20.2), (95.0, 21.4)]


def plane_silhouette(mask, place):
    for part in (_FUSELAGE, _FIN, _STABILISER, _WING, _SPINNER):
        mask.polygon(place.points(part))
    # wing strut and the fixed landing gear
    mask.segment(*place(60.6, 23.6), *place(55.4, 8.4), place.s * 1.1)
    mask.segment(*place(57.0, 24.8), *place(61.4, 29.0), place.s * 1.1)
    mask.segment(*place(90.0, 22.8), *place(89.4, 29.0), place.s * 1.0)
    for cx in (61.8, 89.4):
        px, py = place(cx, 29.6)
        mask.ellipse(px, py, place.s * 3.1, place.s * 2.2)
    return mask


def draw_plane(canvas, place, glow, glow_width):
    """The aircraft; glow adds the yellow halo of its highlighted look."""
    corners = place.points([(0, 0), (101, 0), (101, 33), (0, 33)])
    xs = [p[0] for p in corners]
    ys = [p[1] for p in corners]
    pad = glow_width + 3
    box = region(canvas, min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad)
    if box is None:
        return

    def new():
        return Mask(box.x0, box.y0, box.w, box.h)
    sil = plane_silhouette(new(), place)
    if glow:
        halo(canvas, sil, YELLOW, glow_width * 0.45, glow_width)
    halo(canvas, sil, INK, 0.2, 1.2, 0.85)

    def body_shade(top, bottom, c_top, c_bottom):
        def fn(x, y):
            _, uy = place.unit(x + 0.5, y + 0.5)
            return mix(c_top, c_bottom, smoothstep(top, bottom, uy))
        return fn

    body = body_shade(9.0, 26.0, (252, 252, 253), (178, 186, 200))
    canvas.paint(new().polygon(place.points(_STABILISER)), body_shade(14.0, 17.0, (235, 237, 242), (170, 178, 192)))
    canvas.paint(new().polygon(place.points(_FIN)), body_shade(2.0, 14.0, (250, 250, 252), (205, 210, 220)))
    canvas.paint(new().polygon(place.points(_FIN_STRIPE)), (28, 72, 172))
    canvas.paint(new().polygon(place.points(_FUSELAGE)), body)
    canvas.paint(new().polygon(place.points(_STRIPE)), body_shade(15.0, 18.6, (50, 100, 205), (20, 58, 150)))
    canvas.paint(new().polygon(place.points(_THIN_STRIPE)), (28, 72, 172))
    glass = body_shade(9.6, 14.0, (120, 150, 185), (40, 55, 80))
    canvas.paint(new().polygon(place.points(_REAR_WINDOW)), glass)
    canvas.paint(new().polygon(place.points(_FRONT_WINDOW)), glass)
    # door seam and cowling seam
    seam = new()
    seam.segment(*place(59.3, 9.4), *place(59.3, 24.2), max(0.6, place.s * 0.3), False)
    seam.segment(*place(80.0, 12.8), *place(80.0, 24.4), max(0.6, place.s * 0.3), False)
    canvas.paint(seam, (150, 158, 172), 0.8)
    canvas.paint(new().polygon(place.points(_WING)), body_shade(5.6, 8.8, (250, 250, 252), (200, 206, 216)))
    canvas.paint(new().polygon(place.points(_WING_UNDERSIDE)), (168, 176, 190))
    canvas.paint(new().segment(*place(60.6, 23.6), *place(55.4, 8.4), place.s * 1.0), (215, 220, 228))
    canvas.paint(new().segment(*place(57.0, 24.8), *place(61.4, 29.0), place.s * 0.9), (120, 125, 135))
    canvas.paint(new().segment(*place(90.0, 22.8), *place(89.4, 29.0), place.s * 0.9), (120, 125, 135))
    for cx in (61.8, 89.4):
        px, py = place(cx, 30.0)
        canvas.paint(new().circle(px, py, place.s * 1.8), (35, 35, 38))
        px, py = place(cx, 29.2)
        canvas.paint(new().ellipse(px, py, place.s * 3.0, place.s * 1.5),
                     body_shade(28.0, 30.8, (245, 246, 248), (170, 176, 190)))
    canvas.paint(new().polygon(place.points(_SPINNER)), body_shade(15.0, 21.4, (70, 120, 215), (20, 50, 140)))
    # the turning propeller, a faint disc
    px, py = place(98.4, 18.3)
    canvas.paint(new().ellipse(px, py, place.s * 1.1, place.s * 12.5), (70, 74, 84), 0.38)
    canvas.paint(new().ellipse(px, py, place.s * 0.5, place.s * 12.0), (60, 64, 72), 0.3)


# ================================================================ install page

def install_sky(x, y):
    t = y / 300.0
    c = gradient([(0.0, (22, 62, 150)), (0.55, (60, 120, 205)), (1.0, (150, 196, 240))], t)
    # clouds: high wisps at the top, a bank over the horizon, none where
    # the aircraft sits
    band = smoothstep(175.0, 130.0, y) * 0.9 + smoothstep(272.0, 298.0, y) * 0.8
    if band > 0.0:
        n = fbm(x / 70.0, y / 26.0, 11, 5)
        a = clamp((n - 0.52) * 3.2) * band
        c = mix(c, (246, 248, 252), a * 0.85)
    return c


def install_sea(x, y):
    t = (y - 300.0) / 146.0
    c = gradient([(0.0, (70, 130, 185)), (0.25, (30, 88, 150)), (1.0, (8, 36, 84))], t)
    n = value_noise(x / (6.0 + 30 * t), y / (1.2 + 5 * t), 23)
    c = mix(c, (150, 200, 235), clamp((n - 0.72) * 2.2) * (1.0 - t) * 0.9)
    # sunlight glitter under the sun, to the right
    g = clamp(1.0 - abs(x - 290.0) / (40.0 + 60 * t))
    if g > 0.0 and n > 0.6:
        c = mix(c, (235, 240, 245), g * (n - 0.6) * 2.2)
    return c


def island_ridge(x):
    return 300.0 - 22.0 * smoothstep(-20.0, 40.0, x) * smoothstep(170.0, 80.0, x) \
        - 8.0 * noise1(x / 18.0, 41, 3)


def draw_cd(canvas, cx, cy, r):
    """A compact disc: the package."""
    def sheen(x, y):
        dx, dy = x + 0.5 - cx, y + 0.5 - cy
        d = (dx * dx + dy * dy) ** 0.5 + 1e-9
        q = (dx * 0.6 - dy * 0.8) / d
        c = gradient([(-1.0, (170, 180, 200)), (-0.2, (230, 232, 238)), (0.3, (190, 225, 240)),
                      (0.6, (225, 200, 235)), (1.0, (240, 235, 200))], q)
        return mix(c, (255, 255, 255), clamp(1.0 - abs(q - 0.1) * 8.0) * 0.6)
    m = region(canvas, cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2)
    if m is None:
        return
    canvas.paint(Mask(m.x0, m.y0, m.w, m.h).circle(cx + 2, cy + 2, r), (0, 0, 30), 0.35)
    canvas.paint(Mask(m.x0, m.y0, m.w, m.h).circle(cx, cy, r), (110, 115, 130))
    canvas.paint(Mask(m.x0, m.y0, m.w, m.h).circle(cx, cy, r - 1.0), sheen)
    canvas.paint(Mask(m.x0, m.y0, m.w, m.h).ring(cx, cy, r * 0.34, r * 0.24), (200, 205, 215))
    canvas.paint(Mask(m.x0, m.y0, m.w, m.h).circle(cx, cy, r * 0.24), (60, 110, 190))
    canvas.paint(Mask(m.x0, m.y0, m.w, m.h).circle(cx, cy, r * 0.12), install_sky)


def draw_drive(canvas, x, y, w, h):
    """A hard disk drive: where the scenery goes."""
    fill_rect(canvas, x + 2, y + 2, w, h, (0, 0, 30), 0.35)
    m = region(canvas, x, y, x + w, y + h)
    if m is None:
        return
    canvas.paint(m.rounded_rect(x, y, w, h, 3), lambda px, py: mix((200, 204, 212), (130, 136, 150), (py - y) / h))
    fill_rect(canvas, x + 3, y + h - 10, w - 6, 6, (70, 74, 86))
    fill_ellipse(canvas, x + w - 9, y + h - 7, 2.0, 1.6, (60, 220, 70))
    for i in range(4):
        fill_rect(canvas, x + 4, y + 5 + i * 4, w - 8, 1.5, (160, 165, 176))


def draw_arrows(canvas, x, y):
    """Three red arrows pointing right, in the 88 x 86 box at (x, y)."""
    for i in range(3):
        cy = y + 18.5 + i * 24.5
        shape = [(x + 7, cy - 5), (x + 52, cy - 5), (x + 52, cy - 11), (x + 81, cy),
                 (x + 52, cy + 11), (x + 52, cy + 5), (x + 7, cy + 5)]
        m = region(canvas, x, cy - 14, x + 88, cy + 14)
        if m is None:
            continue
        sil = Mask(m.x0, m.y0, m.w, m.h).polygon(shape)
        halo(canvas, sil, (70, 0, 0), 0.3, 1.4, 0.9)
        canvas.paint(Mask(m.x0, m.y0, m.w, m.h).polygon(shape),
                     lambda px, py, cy=cy: mix((250, 80, 60), (175, 10, 15), clamp((py + 0.5 - cy + 9) / 18.0)))
        shine = [(x + 9, cy - 3.5), (x + 52, cy - 3.5), (x + 52, cy - 8.2), (x + 66, cy - 3.0),
                 (x + 64, cy - 1.5), (x + 9, cy - 1.5)]
        canvas.paint(Mask(m.x0, m.y0, m.w, m.h).polygon(shine), (255, 170, 150), 0.55)


def draw_cross(canvas, x, y):
    """The large yellow X of the no-space picture over the 88 x 86 box."""
    m = region(canvas, x, y, x + 88, y + 86)
    if m is None:
        return

    def strokes():
        return Mask(m.x0, m.y0, m.w, m.h).segment(x + 11, y + 10, x + 77, y + 76, 13) \
            .segment(x + 77, y + 10, x + 11, y + 76, 13)
    halo(canvas, strokes(), (90, 50, 0), 0.4, 2.4, 0.9)
    canvas.paint(strokes(), lambda px, py: mix((255, 240, 90), (245, 190, 0), clamp((py - y) / 86.0)))


def install_page(canvas, lit):
    """The install page: sky and sea, the publisher's logo, the copy arrows
    between the package and the disk, and the aircraft that installs."""

    def backdrop(x, y):
        if y < island_ridge(x):
            return install_sky(x, y)
        if y < 300:
            n = fbm(x / 9.0, y / 4.0, 57, 3)
            haze = (y - island_ridge(x)) / 22.0
            return mix(mix((70, 100, 95), (110, 130, 120), n), (120, 150, 160), 0.45 - 0.3 * haze)
        return install_sea(x, y)

    canvas.fill(backdrop)
    logo_panel(canvas, 125, 0, 110, 52, "inst_about_on.bmp" in lit)
    draw_cd(canvas, 96, 127, 27)
    draw_drive(canvas, 238, 108, 44, 38)
    draw_arrows(canvas, 136, 84)
    if "no_space.bmp" in lit:
        draw_cross(canvas, 136, 84)
    draw_plane(canvas, Placement(52 + 16.0, 188 + 1.4, 2.3), "inst_cessna_on.bmp" in lit, 5.0)
    title = "Durirezo Orvanne"
    centred_text(canvas, title, PAGE_W / 2.0, 338, 3.4, WHITE, bold=1.2,
                 shadow=((0, 20, 60), 0.6, 2))


# ================================================================ season page

HORIZON = 121.0
CAM_X = 180.5
FOCAL = 300.0
CAM_H = 55.0
BLOCK = 24.0
STREET = 6.0


def _project(X, Y, Z):
    return (CAM_X + FOCAL * X / Z, HORIZON + FOCAL * (CAM_H - Y) / Z)


def _river_x(Z):
    return -95.0 + 0.30 * Z


def _haze(c, Z):
    return mix(c, (176, 192, 212), clamp((Z - 90.0) / 1100.0) * 0.8)


def _cell_kind(i, j):
    """What fills city block (i, j): 'river', 'park' or 'built'."""
    z0, z1 = j * BLOCK, (j + 1) * BLOCK
    x0, x1 = i * BLOCK, (i + 1) * BLOCK
    for zz in (z0, z1):
        rx = _river_x(zz)
        if x1 > rx - 16.0 and x0 < rx + 16.0:
            return "river"
    if hash01(i, j, 77) < 0.12:
        return "park"
    return "built"


def city_ground(x, y):
    Z = FOCAL * CAM_H / (y + 0.5 - HORIZON)
    X = (x + 0.5 - CAM_X) * Z / FOCAL
    if abs(X - _river_x(Z)) < 15.0:
        n = value_noise(X / 3.0, Z / 12.0, 5)
        c = mix((46, 88, 120), (90, 130, 160), n * clamp(1.2 - Z / 600.0))
        return _haze(c, Z)
    i, j = int(X // BLOCK), int(Z // BLOCK)
    lx, lz = X - i * BLOCK, Z - j * BLOCK
    kind = _cell_kind(i, j)
    if lx < STREET or lz < STREET:
        c = (92, 94, 100)
        if Z < 240 and (abs(lx - STREET / 2) < 0.25 or abs(lz - STREET / 2) < 0.25):
            c = (170, 170, 160)
    elif kind == "park" or kind == "river":
        n = fbm(X / 4.0, Z / 4.0, 9, 3)
        c = mix((50, 105, 45), (95, 140, 60), n)
    else:
        c = (120, 116, 110)
    if Z > 700:
        # far away the city is a texture of roofs and lights
        n = hash01(int(X // 9), int(Z // 14), 3)
        c = mix(c, (150, 140, 130) if n > 0.5 else (90, 90, 96), 0.6)
    return _haze(c, Z)


_WALLS = [(214, 204, 186), (196, 190, 182), (226, 222, 214), (176, 110, 84), (204, 170, 120),
          (168, 172, 178), (232, 214, 176)]


def _buildings():
    """Every building of the city as (x0, x1, z0, z1, height, wall, roof),
    farthest first."""
    out = []
    for j in range(int(900 // BLOCK), int(56 // BLOCK) - 1, -1):
        zc = (j + 0.5) * BLOCK
        reach = (CAM_X + 30.0) / FOCAL * zc + BLOCK
        for i in range(int(-reach // BLOCK) - 1, int(reach // BLOCK) + 2):
            if _cell_kind(i, j) != "built":
                continue
            bx, bz = i * BLOCK + STREET, j * BLOCK + STREET
            size = BLOCK - STREET
            # downtown towers stand right of the river, well away
            dx, dz = (i + 0.5) * BLOCK - 70.0, zc - 420.0
            tall = clamp(1.0 - (dx * dx + dz * dz) ** 0.5 / 170.0)
            split = 2 if hash01(i, j, 13) < 0.6 else 1
            part = size / split
            for a in range(split):
                for b in range(split):
                    h0 = hash01(i * 2 + a, j * 2 + b, 29)
                    height = 4.0 + h0 * 9.0 + tall * tall * (12.0 + 30.0 * hash01(i, j * 3 + a + b, 31))
                    wall = _WALLS[int(hash01(i + a, j + b, 37) * len(_WALLS))]
                    if height > 16.0:
                        roof = (150, 152, 156)
                        wall = mix(wall, (150, 170, 190), 0.45)
                    else:
                        roof = mix((178, 84, 56), (128, 70, 52), hash01(i + a, j - b, 41))
                    inset = 0.6
                    out.append((bx + a * part + inset, bx + (a + 1) * part - inset,
                                bz + b * part + inset, bz + (b + 1) * part - inset, height, wall, roof))
    out.sort(key=lambda o: (-o[3], -abs((o[0] + o[1]) / 2.0)))
    return out


def _face_colour(base, Z_of, x0_face, light):
    """Colour function of a wall whose depth at screen column x is Z_of(x):
    windows in rows and columns on near walls, fading with haze."""
    def fn(x, y):
        Z = Z_of(x + 0.5)
        c = scale(base, light)
        if Z < 330.0:
            X = (x + 0.5 - CAM_X) * Z / FOCAL
            Y = CAM_H - (y + 0.5 - HORIZON) * Z / FOCAL
            u = (X if x0_face is None else Z) % 2.6
            v = Y % 3.0
            if 0.7 < u < 1.9 and 1.1 < v < 2.3 and Y > 1.2:
                lit = hash01(int(X // 2.6) if x0_face is None else int(Z // 2.6), int(Y // 3.0), 61) > 0.9
                glass = (236, 214, 150) if lit else scale((70, 92, 120), light + 0.15)
                c = mix(c, glass, clamp(1.4 - Z / 240.0))
        return _haze(c, Z)
    return fn


def draw_city(canvas):
    for x0, x1, z0, z1, hgt, wall, roof in _buildings():
        front = [_project(x0, 0, z0), _project(x1, 0, z0), _project(x1, hgt, z0), _project(x0, hgt, z0)]
        top = [_project(x0, hgt, z0), _project(x1, hgt, z0), _project(x1, hgt, z1), _project(x0, hgt, z1)]
        xs = [p[0] for p in front + top]
        if max(xs) < canvas.x0 - 1 or min(xs) > canvas.x0 + canvas.w + 1:
            continue
        if x1 < 0.0:
            side = [_project(x1, 0, z0), _project(x1, 0, z1), _project(x1, hgt, z1), _project(x1, hgt, z0)]
            fill_polygon(canvas, side, _face_colour(wall, lambda sx, X=x1: FOCAL * X / (sx - CAM_X)
                                                    if sx < CAM_X - 1e-6 else 1e9, x1, 0.66))
        elif x0 > 0.0:
            side = [_project(x0, 0, z0), _project(x0, 0, z1), _project(x0, hgt, z1), _project(x0, hgt, z0)]
            fill_polygon(canvas, side, _face_colour(wall, lambda sx, X=x0: FOCAL * X / (sx - CAM_X)
                                                    if sx > CAM_X + 1e-6 else 1e9, x0, 0.74))
        fill_polygon(canvas, front, _face_colour(wall, lambda sx, Z=z0: Z, None, 0.95))
        fill_polygon(canvas, top, lambda x, y, c=roof, Z=z0: _haze(c, Z))


def season_sky(x, y):
    c = gradient([(0.0, (48, 96, 178)), (0.7, (120, 162, 214)), (1.0, (178, 196, 218))], y / HORIZON)
    n = fbm(x / 60.0, y / 18.0, 19, 5)
    return mix(c, (240, 242, 248), clamp((n - 0.56) * 2.6) * 0.8)


def season_mountains(x):
    return HORIZON - 10.0 - 26.0 * noise1(x / 55.0, 71, 4) * smoothstep(-40.0, 120.0, x)


def season_backdrop(x, y):
    if y >= HORIZON:
        return city_ground(x, y)
    ridge = season_mountains(x)
    if y < ridge:
        return season_sky(x, y)
    depth = (y - ridge) / max(1.0, HORIZON - ridge)
    n = fbm(x / 8.0, y / 5.0, 83, 3)
    c = mix((118, 132, 160), (90, 106, 128), n)
    if depth < 0.35 and n > 0.42 and ridge < HORIZON - 18:
        c = mix(c, (236, 240, 246), 0.8)
    return mix(c, (176, 192, 212), 0.35 + 0.3 * depth)


# The four season strips show one mountain slope, drawn in the strip's own
# pixels (px, py) on a 44 x 79 frame.
def _slope_ridge(px):
    return 9.0 + 0.42 * px + 4.0 * noise1(px / 9.0, 91, 3)


_SKY = {"winter": ((140, 158, 188), (200, 208, 222)), "spring": ((62, 122, 206), (156, 198, 240)),
        "summer": ((50, 120, 216), (146, 196, 244)), "fall": ((112, 142, 192), (204, 200, 200))}

# ground, rock, tree colours (dark, light) and the tree line, per season
_SLOPE = {
    "winter": ((226, 232, 242), (120, 120, 126), ((40, 42, 44), (86, 74, 62))),
    "spring": ((52, 128, 44), (116, 114, 106), ((10, 56, 22), (30, 94, 34))),
    "summer": ((166, 192, 82), (168, 160, 136), ((78, 128, 42), (132, 168, 64))),
    "fall": ((170, 132, 70), (126, 112, 98), ((140, 36, 22), (214, 126, 36))),
}


def slope_colour(season, px, py):
    ridge = _slope_ridge(px)
    if py < ridge:
        top, low = _SKY[season]
        return mix(top, low, py / ridge)
    e = (py - ridge) / (79.0 - ridge)       # 0 at the crest, 1 at the foot
    ground, stone, (tree_dark, tree_light) = _SLOPE[season]
    grain = value_noise(px / 2.0, py / 2.0, 101)
    rock = fbm(px / 7.0, py / 14.0 + px / 20.0, 99, 3)
    # rock bands and gullies running down the upper slope
    rocky = smoothstep(0.50, 0.25, e) * clamp((rock - 0.45) * 9.0)
    c = mix(scale(ground, 0.9 + 0.2 * grain), scale(stone, 0.85 + 0.3 * grain), rocky)
    if season == "winter":
        snow_line = 0.42 + 0.10 * rock
        if e > snow_line:
            # below the snow: dark earth, grey scree and bare brown scrub
            c = mix((74, 64, 54), (104, 92, 78), grain)
            c = mix(c, (96, 96, 100), clamp((rock - 0.5) * 4.0))
        elif rocky < 0.5:
            c = mix(c, (186, 196, 214), smoothstep(0.3, 0.42, e) * 0.6)
    elif season == "spring" and e < 0.07:
        c = (232, 236, 242)
    # trees on a jittered grid of 3 x 3 pixel cells, thicker lower down
    forest = smoothstep(0.22, 0.40, e) * smoothstep(1.0, 0.86, e)
    if forest > 0.0:
        ci, cj = int(px // 3), int(py // 3)
        for di in (-1, 0, 1):
            for dj in (-1, 0, 1):
                i, j = ci + di, cj + dj
                if hash01(i, j, 103) > forest * 0.95:
                    continue
                tx = i * 3 + 1.5 + (hash01(i, j, 105) - 0.5) * 2.0
                ty = j * 3 + 1.5 + (hash01(i, j, 107) - 0.5) * 2.0
                dx, dy = px + 0.5 - tx, py + 0.5 - ty
                if dx * dx * 1.6 + dy * dy < 2.6:
                    t = hash01(i, j, 109)
                    if season == "fall":
                        tone = gradient([(0.0, tree_dark), (0.5, (196, 70, 30)), (0.8, tree_light),
                                         (1.0, (214, 176, 60))], t)
                        if t < 0.15:
                            tone = (40, 64, 36)
                    else:
                        tone = mix(tree_dark, tree_light, t * 0.6 + (0.4 if dx + dy < 0 else 0.0))
                    c = tone
                    break
            else:
                continue
            break
    # afternoon light from the left; the foot of the slope lies in shadow
    return scale(c, 1.08 - 0.32 * e)


SEASON_STRIPS = [("winter", "winter_on.bmp"), ("spring", "spring_on.bmp"),
                 ("summer", "summer_on.bmp"), ("fall", "fall_on.bmp")]


def draw_strip(canvas, season, x, y, w, h, lit):
    fill_rect(canvas, x + 2, y + 2, w, h, (0, 0, 0), 0.45)
    m = region(canvas, x, y, x + w, y + h)
    if m is not None:
        canvas.paint(m.rect(x, y, w, h),
                     lambda px, py: slope_colour(season, px - x, py - y))
    if lit:
        lit_frame(canvas, x, y, w, h)
    else:
        frame(canvas, x, y, w, h, 1, (24, 24, 32))


def draw_trashcan(canvas, x, y, lit):
    """A grey waste bin with a blue recycling mark in the 29 x 36 box."""
    m = region(canvas, x, y, x + 29, y + 36)
    if m is None:
        return

    def new():
        return Mask(m.x0, m.y0, m.w, m.h)
    body = [(x + 5.5, y + 10.0), (x + 23.5, y + 10.0), (x + 21.8, y + 33.0), (x + 7.2, y + 33.0)]

    def silhouette():
        s = new().polygon(body).rounded_rect(x + 3.5, y + 6.0, 22.0, 4.6, 1.2)
        s.rounded_rect(x + 10.5, y + 2.6, 8.0, 4.4, 1.6)
        return s

    if lit:
        halo(canvas, silhouette(), YELLOW, 1.2, 2.9)
    halo(canvas, silhouette(), (10, 12, 20), 0.2, 1.1, 0.9)

    def metal(px, py):
        return gradient([(0.0, (112, 116, 124)), (0.35, (206, 210, 216)),
                         (0.6, (170, 174, 182)), (1.0, (96, 100, 108))], (px + 0.5 - x - 5.5) / 18.0)
    canvas.paint(new().polygon(body), metal)
    for k in range(5):
        rx = x + 8.5 + k * 3.0
        canvas.paint(new().segment(rx, y + 12.0, rx - (rx - x - 14.5) * 0.08, y + 31.0, 0.9, False),
                     (120, 124, 132), 0.6)
    canvas.paint(new().rounded_rect(x + 10.5, y + 2.6, 8.0, 4.4, 1.6).rounded_rect(x + 12.3, y + 4.0, 4.4, 3.0, 0.6, 0),
                 (90, 94, 102))
    canvas.paint(new().rounded_rect(x + 3.5, y + 6.0, 22.0, 4.6, 1.2), metal)
    canvas.paint(new().rect(x + 4.0, y + 9.6, 21.0, 0.9), (80, 84, 92))
    # the recycling mark: three arrows chasing round a triangle
    cx, cy, r = x + 14.5, y + 21.5, 6.2
    disc = new().circle(cx, cy, r + 1.4)
    canvas.paint(disc, (236, 240, 246))
    corners = []
    for k in range(3):
        c, s = cos_sin(-90.0 + 120.0 * k)
        corners.append((cx + r * c, cy + r * s * 0.95 + 0.6))
    mark = new()
    for k in range(3):
        (ax, ay), (bx, by) = corners[k], corners[(k + 1) % 3]
        sx, sy = ax + (bx - ax) * 0.16, ay + (by - ay) * 0.16
        ex, ey = ax + (bx - ax) * 0.62, ay + (by - ay) * 0.62
        mark.segment(sx, sy, ex, ey, 1.6, False)
        dx, dy = bx - ax, by - ay
        ln = (dx * dx + dy * dy) ** 0.5
        ux, uy = dx / ln, dy / ln
        tip = (ax + dx * 0.86, ay + dy * 0.86)
        mark.polygon([(ex - uy * 2.0, ey + ux * 2.0), tip, (ex + uy * 2.0, ey - ux * 2.0)])
    canvas.paint(mark, (20, 92, 206))


def season_page(canvas, lit):
    """The season page: the city seen from the air with the aircraft, the
    four seasons of one slope, the logo and the waste bin."""
    canvas.fill(season_backdrop)
    draw_city(canvas)
    # the plate that holds the season pictures and their label
    m = region(canvas, 204, 59, 356, 178)
    if m is not None:
        darken(canvas, m.rounded_rect(204, 59, 152, 118, 6), 0.72, (8, 14, 34))
    logo_panel(canvas, 133, 4, 95, 43, "season_about_on.bmp" in lit)
    draw_plane(canvas, Placement(1 + 9.0, 127 + 15.0, 1.45, -6.0), "season_cessna_on.bmp" in lit, 3.6)
    # Strips lower in the row order lie on top, as the press test prefers
    # them where two overlap; a lit strip comes to the front.
    order = [s for s in reversed(SEASON_STRIPS) if s[1] not in lit] + \
            [s for s in SEASON_STRIPS if s[1] in lit]
    for season, name in order:
        _, x, y, w, h = PICTURES[name]
        draw_strip(canvas, season, x, y, w, h, name in lit)
    m = region(canvas, 322, 380, 361, 426)
    if m is not None:
        darken(canvas, m.rounded_rect(322, 380, 40, 46, 5), 0.6, (8, 14, 34))
    draw_trashcan(canvas, 328, 385, "trashcan_on.bmp" in lit)


PAGES = {"install": install_page, "season": season_page}


# ================================================================ credits

# Summits of the far range: (x, y of the top, steepness).
_PEAKS = [(-10.0, 128.0, 0.9), (52.0, 96.0, 1.05), (128.0, 120.0, 0.8), (196.0, 84.0, 1.1),
          (268.0, 112.0, 0.85), (338.0, 92.0, 1.0)]
SHORE = 262.0


def _far_ridge(x):
    best, peak = 1e9, _PEAKS[0]
    for p in _PEAKS:
        y = p[1] + p[2] * abs(x - p[0])
        if y < best:
            best, peak = y, p
    return best + 10.0 * noise1(x / 9.0, 111, 3) - 4.0, peak


def _near_ridge(x):
    return 212.0 - 30.0 * noise1(x / 60.0 + 3.0, 113, 4)


def credits_landscape(x, y):
    """A mountain lake: snowy peaks, forested hills, the lake mirroring
    them and a meadow in front."""
    if y >= SHORE and y < _meadow_edge(x):
        # the lake mirrors what stands above the shore, darker and rippled
        ripple = value_noise(x / 14.0, y / 1.3, 125)
        my = 2.0 * SHORE - y + (ripple - 0.5) * 3.0
        c = mix(_above_lake(x, my), (30, 86, 150), 0.55)
        return mix(c, (190, 210, 228), clamp((ripple - 0.8) * 3.0) * 0.5)
    if y >= SHORE:
        edge = _meadow_edge(x)
        n = fbm(x / 6.0, y / 4.0, 127, 4)
        c = mix((70, 118, 40), (126, 160, 60), n)
        flowers = hash01(int(x), int(y), 131)
        if flowers > 0.985:
            c = (236, 226, 120) if flowers > 0.993 else (232, 232, 236)
        trees = fbm(x / 16.0, y / 12.0, 129, 3)
        if trees > 0.6 and (x < 80 or x > 290):
            c = mix(c, (22, 48, 24), clamp((trees - 0.6) * 7.0))
        return scale(c, 1.0 - 0.35 * (y - edge) / (446.0 - edge))
    return _above_lake(x, y)


def _meadow_edge(x):
    return 350.0 - 16.0 * noise1(x / 45.0, 117, 3)


def _above_lake(x, y):
    ridge, (px, py, k) = _far_ridge(x)
    near = _near_ridge(x)
    if y < ridge:
        c = gradient([(0.0, (34, 80, 164)), (0.55, (104, 146, 204)), (1.0, (214, 204, 204))], y / 200.0)
        n = fbm(x / 80.0, y / 20.0, 119, 5)
        return mix(c, (248, 244, 240), clamp((n - 0.56) * 2.4) * 0.7)
    if y < near:
        # sunlit west faces, shaded east faces, snow above a ragged line
        lit = 1.0 if x < px else 0.72
        gully = fbm(x / 6.0, y / 12.0, 121, 3)
        rock = mix((118, 124, 146), (84, 92, 116), gully)
        snow_line = py + 34.0 + 22.0 * fbm(x / 9.0, y / 9.0, 133, 3)
        if y < snow_line:
            c = mix((242, 246, 252), (196, 206, 226), clamp((gully - 0.45) * 3.0))
        else:
            c = rock
        return mix(scale(c, lit), (180, 192, 214), 0.22)
    n = fbm(x / 4.0, y / 3.0, 123, 4)
    depth = (y - near) / max(1.0, SHORE - near)
    c = mix((26, 62, 36), (58, 100, 52), n)
    return mix(c, (140, 160, 176), 0.25 * (1.0 - depth))


CONTRIBUTORS = ["Scenery: Marta Velloni", "Textures: Ivo Demarchi",
                "Program: Lena Hartwig", "Tests: Paolo Ferrante"]
SMALL_PRINT = "Copyright (C) 1998 Ostrel. All rights reserved."


def draw_credits():
    c = Canvas(PAGE_W, PAGE_H)
    c.fill(credits_landscape)
    m = c.mask()
    c.adjust(m.rect(0, 130, PAGE_W, 200),
             lambda x, y, col: mix(col, (6, 12, 30), 0.38 * smoothstep(130, 158, y) * smoothstep(330, 306, y)))
    m = c.mask()
    c.paint(m.rounded_rect(108, 12, 146, 60, 5).rounded_rect(109, 13, 144, 58, 5, 0), (120, 130, 150))
    m = c.mask()
    c.paint(m.rounded_rect(109, 13, 144, 58, 5), WHITE)
    draw_logo(c, 114, 18, 134, 48)
    for k, line in enumerate(CONTRIBUTORS):
        centred_text(c, line, PAGE_W / 2.0, 160 + k * 26, 2.0, WHITE, slant=0.24, bold=0.5,
                     shadow=((0, 0, 20), 0.7, 1.5))
    title = "Durirezo Orvanne"
    cell = min(3.5, 336.0 / pixfont.REGULAR.width(title, 1.0))
    centred_text(c, title, PAGE_W / 2.0, 276, cell, WHITE, bold=1.2, shadow=((0, 0, 20), 0.75, 2))
    m = c.mask()
    c.adjust(m.rect(0, 424, PAGE_W, 22), lambda x, y, col: mix(col, (6, 10, 20), 0.6))
    centred_text(c, SMALL_PRINT, PAGE_W / 2.0, 431, 1.0, (236, 236, 236))
    return c


# ================================================================ icon

def aerial_city(u, v):
    """An aerial photograph of a city, (u, v) from 0 to 1 across the icon:
    a street grid at a slant, roofs, parks and a river."""
    c, s = 0.9511, 0.3090  # the grid turned by 18 degrees
    a = (u - 0.5) * c + (v - 0.5) * s
    b = -(u - 0.5) * s + (v - 0.5) * c
    river = b - 0.28 * a * a + 0.30 + 0.18 * a
    if abs(river) < 0.055:
        return mix((36, 84, 130), (70, 120, 160), value_noise(a * 30.0, b * 30.0, 7))
    pitch = 0.21
    i, j = int((a + 5.0) // pitch), int((b + 5.0) // pitch)
    la, lb = (a + 5.0) - i * pitch, (b + 5.0) - j * pitch
    street = 0.04
    if la < street or lb < street:
        return (118, 118, 122)
    kind = hash01(i, j, 3)
    if kind < 0.13:
        n = fbm(a * 40.0, b * 40.0, 5, 3)
        return mix((40, 100, 40), (96, 150, 66), n)
    half = (pitch - street) / 2.0
    qa, qb = int((la - street) // half), int((lb - street) // half)
    roof = hash01(i * 2 + qa, j * 2 + qb, 9)
    colour = gradient([(0.0, (176, 84, 58)), (0.35, (150, 66, 48)), (0.55, (196, 112, 80)),
                       (0.75, (164, 160, 156)), (1.0, (210, 204, 194))], roof)
    # a shadow along the buildings' lower right edges
    ea = (la - street) - qa * half
    eb = (lb - street) - qb * half
    if ea > half * 0.8 or eb > half * 0.8:
        colour = scale(colour, 0.62)
    return colour


def draw_icon_image(size):
    c = Canvas(size, size)
    sub = 4

    def sample(x, y):
        acc = [0.0, 0.0, 0.0]
        for sy in range(sub):
            for sx in range(sub):
                col = aerial_city((x + (sx + 0.5) / sub) / size, (y + (sy + 0.5) / sub) / size)
                acc[0] += col[0]
                acc[1] += col[1]
                acc[2] += col[2]
        return (acc[0] / sub / sub, acc[1] / sub / sub, acc[2] / sub / sub)

    c.fill(sample)
    name = "ORVANNE"
    font = pixfont.REGULAR if size >= 48 else pixfont.TINY
    w = font.width(name, 1.0)
    x = int((size - w) // 2)
    # capitals two pixels a row: tall letters across the picture
    y = int((size - 2 * font.cap_rows) // 2)
    m = c.mask()
    font.draw(m, name, x, y, 1.0, 2.0)
    halo(c, m, (16, 20, 32), 0.6, 1.6, 0.95)
    m = c.mask()
    font.draw(m, name, x, y, 1.0, 2.0)
    c.paint(m, WHITE)
    return c


# ================================================================ output

def render_page(page, lit, rect=None):
    x, y, w, h = rect or (0, 0, PAGE_W, PAGE_H)
    c = Canvas(w, h, x0=x, y0=y)
    PAGES[page](c, lit)
    return c


LIT_COLOURS = (WHITE, YELLOW, DARK_YELLOW)


def bmp_of(canvas, keep=LIT_COLOURS):
    palette, indexes = imagefiles.quantize(canvas.pixels(), 256, keep)
    return imagefiles.bmp8(canvas.w, canvas.h, palette, indexes)


_pages = {}


def page_pixels(page):
    """(drawn colours, colours as stored in the page's 8-bit file) of a
    page background, drawn once per run."""
    if page not in _pages:
        drawn = render_page(page, set()).pixels()
        palette, indexes = imagefiles.quantize(drawn, 256, LIT_COLOURS)
        _pages[page] = (drawn, [palette[i] for i in indexes], palette, indexes)
    return _pages[page]


def background_bmp(page):
    _, _, palette, indexes = page_pixels(page)
    return imagefiles.bmp8(PAGE_W, PAGE_H, palette, indexes)


def highlight_bmp(name):
    """A highlight picture whose pixels outside the lit parts carry exactly
    the colours the page background stores there, so that showing it
    changes nothing but what lights up."""
    page, x, y, w, h = PICTURES[name]
    lit = render_page(page, {name}, (x, y, w, h)).pixels()
    drawn, stored, _, _ = page_pixels(page)
    pixels, untouched = [], {}
    for j in range(h):
        for i in range(w):
            k = (y + j) * PAGE_W + x + i
            p = lit[j * w + i]
            if p == drawn[k]:
                p = stored[k]
                untouched[p] = untouched.get(p, 0) + 1
            pixels.append(p)
    # the page's colours first, most used first, leaving room for the lit ones
    keep = sorted(untouched, key=lambda c: (-untouched[c], c))[:224]
    palette, indexes = imagefiles.quantize(pixels, 256, list(LIT_COLOURS) + keep)
    return imagefiles.bmp8(w, h, palette, indexes)


def resources():
    """The built-in pictures: {file name: bytes}."""
    out = {name: highlight_bmp(name) for name in PICTURES}
    out[CREDITS] = bmp_of(draw_credits())
    images = []
    for size in (32, 48):
        pixels = draw_icon_image(size).pixels()
        for bits in (4, 8):
            palette, indexes = imagefiles.quantize(pixels, 1 << bits, (WHITE,))
            images.append((size, size, bits, palette, indexes))
    out[ICON] = imagefiles.ico(images)
    return out


def backgrounds():
    return {name: background_bmp(page) for name, page in BACKGROUNDS.items()}


def write_all(folder, files):
    os.makedirs(folder, exist_ok=True)
    for name, data in sorted(files.items()):
        path = os.path.join(folder, name)
        temp = path + ".tmp"
        with open(temp, "wb") as f:
            f.write(data)
        os.replace(temp, path)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--resources", metavar="DIR",
                        help="write the icon and the built-in bitmaps into DIR")
    parser.add_argument("--backgrounds", metavar="DIR",
                        help="write inst_off.bmp and seas_off.bmp into DIR")
    args = parser.parse_args(argv)
    if not args.resources and not args.backgrounds:
        parser.error("give --resources DIR, --backgrounds DIR or both")
    if args.resources:
        write_all(args.resources, resources())
    if args.backgrounds:
        write_all(args.backgrounds, backgrounds())
    return 0


if __name__ == "__main__":
    sys.exit(main())
