#!/usr/bin/env python3
"""Draws the program's 16x16 icon set and writes graphics.qrc to match.

Standard library only: shapes are coverage predicates sampled 4x4 per pixel
(cheap antialiasing), composited in paint order, and written as RGBA PNG.

    python3 make_icons.py               # regenerate cc_16/*.png and graphics.qrc
    python3 make_icons.py --sheet F.png # also write a 4x contact sheet
"""

import argparse
import math
import os
import struct
import zlib

SIZE = 16
SUB = 4  # samples per pixel side

INK = (44, 62, 80)
BLUE = (52, 120, 206)
LBLUE = (160, 200, 240)
GREEN = (46, 160, 67)
DGREEN = (25, 105, 45)
RED = (214, 54, 54)
DRED = (150, 30, 30)
YELLOW = (245, 190, 40)
DYELLOW = (185, 125, 10)
ORANGE = (230, 130, 40)
BROWN = (160, 110, 60)
TAN = (225, 180, 120)
DBROWN = (120, 78, 40)
GRAY = (130, 140, 150)
LGRAY = (205, 210, 215)
PAPER = (252, 252, 246)
WHITE = (255, 255, 255)


# --- shapes: each is a predicate (x, y) -> bool in pixel units, 0..16 ---

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def rrect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r_out, r_in):
    return lambda x, y: r_in * r_in < (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out


def poly(pts):
    """Even-odd fill of a closed polygon."""
    def inside(x, y):
        hit = False
        n = len(pts)
        for i in range(n):
            (ax, ay), (bx, by) = pts[i], pts[(i + 1) % n]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside


def line(pts, width, closed=False):
    """A polyline of round-capped segments."""
    half2 = (width / 2) ** 2
    segs = list(zip(pts, pts[1:] + pts[:1] if closed else pts[1:]))

    def inside(x, y):
        for (ax, ay), (bx, by) in segs:
            dx, dy = bx - ax, by - ay
            length2 = dx * dx + dy * dy
            t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
            if (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= half2:
                return True
        return False
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def arc(cx, cy, r, a0, a1, steps=10):
    """Points along an arc, angles in degrees (y grows downwards)."""
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


class Rod:
    """Coordinates along a straight tool (pencil, brush, syringe) laid at an angle."""

    def __init__(self, tip, angle_deg):
        a = math.radians(angle_deg)
        self.tip = tip
        self.u = (math.cos(a), -math.sin(a))
        self.n = (math.sin(a), math.cos(a))

    def at(self, t, w):
        return (self.tip[0] + t * self.u[0] + w * self.n[0], self.tip[1] + t * self.u[1] + w * self.n[1])

    def piece(self, t0, t1, hw0, hw1=None):
        hw1 = hw0 if hw1 is None else hw1
        return [self.at(t0, -hw0), self.at(t1, -hw1), self.at(t1, hw1), self.at(t0, hw0)]


# --- canvas ---

class Canvas:
    def __init__(self):
        self.px = [[(0.0, 0.0, 0.0, 0.0)] * SIZE for _ in range(SIZE)]

    def fill(self, shape, color, alpha=1.0):
        for j in range(SIZE):
            for i in range(SIZE):
                hits = sum(1 for sy in range(SUB) for sx in range(SUB)
                           if shape(i + (sx + 0.5) / SUB, j + (sy + 0.5) / SUB))
                if hits:
                    self._over(i, j, color, alpha * hits / (SUB * SUB))
        return self

    def _over(self, i, j, color, a):
        r, g, b, da = self.px[j][i]
        out = a + da * (1 - a)
        mix = [(c * a + d * da * (1 - a)) / out for c, d in zip(color, (r, g, b))]
        self.px[j][i] = (mix[0], mix[1], mix[2], out)

    def shape(self, pts, fill, stroke=INK, width=1.0):
        """Filled polygon with an outline."""
        self.fill(poly(pts), fill)
        return self.fill(line(pts, width, closed=True), stroke)

    def box(self, x0, y0, x1, y1, fill, stroke=INK, r=0.0):
        """Rectangle with a 1px pixel-aligned border."""
        self.fill(rrect(x0, y0, x1, y1, r + 1e-6), stroke)
        return self.fill(rrect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, max(r - 1, 0) + 1e-6), fill)

    def transposed(self):
        t = Canvas()
        t.px = [list(col) for col in zip(*self.px)]
        return t

    def mirrored(self):
        m = Canvas()
        m.px = [row[::-1] for row in self.px]
        return m

    def rgba(self):
        return [[tuple(round(v) for v in (r, g, b)) + (round(a * 255),) for r, g, b, a in row] for row in self.px]


# --- shared pieces ---

def page(c, x0, y0, x1, y1, fold=3, lines=True):
    pts = [(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)] if fold else \
        [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
    c.shape(pts, PAPER)
    if fold:
        c.shape([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], LGRAY)
    if lines:
        top = int(y0 + fold + 2.5) if fold else int(y0 + 2.5)
        for k, y in enumerate(range(top, int(y1) - 1, 2)):
            short = 2 if k % 3 == 2 else 0
            c.fill(rect(x0 + 1.5, y, x1 - 1.5 - short, y + 1), GRAY)
    return c


def tri_right(x0, x1, cy, h):
    return poly([(x0, cy - h), (x1, cy), (x0, cy + h)])


def digit(c, glyph, x0, y0, color):
    for j, row in enumerate(glyph):
        for i, ch in enumerate(row):
            if ch == '#':
                c.fill(rect(x0 + i, y0 + j, x0 + i + 1, y0 + j + 1), color)


def chart_axes(c):
    c.fill(rect(1, 1, 2, 15), INK)
    c.fill(rect(1, 14, 15, 15), INK)
    for y in (4, 7, 10):
        c.fill(rect(2, y, 15, y + 1), LGRAY)


# --- icons ---

def save():
    c = Canvas().box(1, 1, 15, 15, BLUE, r=1.5)
    c.fill(rect(4, 2, 12, 6), LGRAY)
    c.fill(rect(9, 2.5, 11, 5.5), INK)
    c.fill(rect(4, 9, 12, 14), PAPER)
    c.fill(rect(5, 10, 11, 11), LGRAY)
    return c.fill(rect(5, 12, 11, 13), LGRAY)


def grid_3x3():
    c = Canvas().fill(rect(0, 0, 16, 16), INK).fill(rect(1, 1, 15, 15), PAPER)
    c.fill(rect(1, 1, 15, 5), LBLUE)
    for k in (5, 10):
        c.fill(rect(k, 0, k + 1, 16), INK)
        c.fill(rect(0, k, 16, k + 1), INK)
    return c


def grid_3x3_2():
    c = Canvas()
    for x in (1, 6, 11):
        for y in (1, 6, 11):
            c.fill(rrect(x, y, x + 4, y + 4, 0.8), BLUE)
    return c


def grid_2x2():
    c = Canvas()
    for x in (1, 9):
        for y in (1, 9):
            c.box(x, y, x + 6, y + 6, GREEN, DGREEN, r=1)
    return c


def document():
    return page(Canvas(), 3.5, 1.5, 12.5, 14.5)


def doc_export():
    c = page(Canvas(), 1.5, 1.5, 10.5, 14.5)
    c.fill(union(rect(6, 9, 12, 12), poly([(11, 6), (15.8, 10.5), (11, 15)])), WHITE)
    c.fill(union(rect(7, 9.75, 12, 11.25), poly([(11.5, 7.2), (14.8, 10.5), (11.5, 13.8)])), GREEN)
    return c


def clipboard_copy():
    c = page(Canvas(), 1.5, 1.5, 10.5, 11.5, fold=0, lines=False)
    c.fill(rect(2, 2, 10, 11), LGRAY)
    return page(c, 5.5, 4.5, 14.5, 14.5, fold=0)


def clipboard_board(c):
    c.box(2, 2, 14, 16, BROWN, DBROWN, r=1)
    c.fill(rect(4, 4, 12, 14), PAPER)
    return c.box(5, 1, 11, 5, GRAY, INK, r=1)


def clipboard_past():
    c = clipboard_board(Canvas())
    for y in (7, 9, 11):
        c.fill(rect(5, y, 11 if y != 11 else 9, y + 1), GRAY)
    return c


def clipboard_cut():
    c = Canvas()
    c.fill(line([(5.2, 10.0), (12.0, 1.2)], 1.8), GRAY)
    c.fill(line([(10.8, 10.0), (4.0, 1.2)], 1.8), INK)
    c.fill(circle(8, 7.2, 0.7), LGRAY)
    c.fill(ring(4.2, 12.3, 2.9, 1.5), RED)
    return c.fill(ring(11.8, 12.3, 2.9, 1.5), RED)


def calc():
    c = Canvas().box(2, 0, 14, 16, (90, 100, 112), INK, r=1.5)
    c.fill(rect(4, 2, 12, 5.5), (190, 232, 190))
    c.fill(rect(8, 3, 11, 4.5), DGREEN)
    for row, y in enumerate((7, 10, 13)):
        for col, x in enumerate((4, 7, 10)):
            c.fill(rect(x, y, x + 2, y + 2), ORANGE if (row, col) == (2, 2) else WHITE)
    return c


def box_icon():
    c = Canvas()
    c.fill(poly([(8, 1.5), (14.5, 4.5), (8, 7.5), (1.5, 4.5)]), TAN)
    c.fill(poly([(1.5, 4.5), (8, 7.5), (8, 14.5), (1.5, 11.5)]), BROWN)
    c.fill(poly([(8, 7.5), (14.5, 4.5), (14.5, 11.5), (8, 14.5)]), DBROWN)
    c.fill(line([(4.75, 3), (11.25, 6)], 1.2), (245, 225, 180))
    edges = [(8, 1.5), (14.5, 4.5), (14.5, 11.5), (8, 14.5), (1.5, 11.5), (1.5, 4.5)]
    c.fill(line(edges, 1.0, closed=True), INK)
    return c.fill(line([(1.5, 4.5), (8, 7.5), (14.5, 4.5), (8, 7.5), (8, 14.5)], 0.8), INK)


def arrow_two_head_2():
    c = Canvas()
    shape = union(rect(4, 6.5, 12, 9.5), poly([(0.5, 8), (5.5, 2.5), (5.5, 13.5)]),
                  poly([(15.5, 8), (10.5, 2.5), (10.5, 13.5)]))
    return c.fill(shape, BLUE)


def share():
    c = Canvas()
    c.fill(line([(12, 3.5), (4, 8), (12, 12.5)], 1.3), INK)
    for cx, cy in ((12, 3.5), (4, 8), (12, 12.5)):
        c.fill(circle(cx, cy, 2.8), INK)
        c.fill(circle(cx, cy, 1.9), BLUE)
    return c


def filter_icon():
    return Canvas().shape([(1.5, 2), (14.5, 2), (9.5, 8), (9.5, 14.5), (6.5, 12.5), (6.5, 8)], BLUE)


def delete():
    c = Canvas()
    c.fill(union(line([(3.5, 3.5), (12.5, 12.5)], 4.2), line([(12.5, 3.5), (3.5, 12.5)], 4.2)), DRED)
    return c.fill(union(line([(3.5, 3.5), (12.5, 12.5)], 2.6), line([(12.5, 3.5), (3.5, 12.5)], 2.6)), RED)


def cancel():
    c = Canvas().fill(circle(8, 8, 7.6), DRED).fill(circle(8, 8, 6.7), RED)
    return c.fill(union(line([(5.2, 5.2), (10.8, 10.8)], 2.0), line([(10.8, 5.2), (5.2, 10.8)], 2.0)), WHITE)


def checkmark():
    c = Canvas()
    pts = [(2.5, 8.5), (6.2, 12.2), (13.5, 3.5)]
    return c.fill(line(pts, 4.0), DGREEN).fill(line(pts, 2.6), GREEN)


def round_checkmark():
    c = Canvas().fill(circle(8, 8, 7.6), DGREEN).fill(circle(8, 8, 6.7), GREEN)
    return c.fill(line([(4.6, 8.2), (7.0, 10.6), (11.4, 5.4)], 2.0), WHITE)


def chart_line():
    c = Canvas()
    chart_axes(c)
    pts = [(3.5, 11.5), (6.5, 7.5), (9.5, 9.5), (13.5, 3.5)]
    c.fill(line(pts, 1.5), BLUE)
    for x, y in pts:
        c.fill(circle(x, y, 1.5), ORANGE)
    return c


def chart_line_2():
    c = Canvas()
    chart_axes(c)
    c.fill(line([(2.5, 12.5), (6.5, 9), (9.5, 10.5), (14.5, 4.5)], 1.5), RED)
    return c.fill(line([(2.5, 6.5), (6.5, 3.5), (10, 7), (14.5, 8.5)], 1.5), GREEN)


def trash():
    c = Canvas()
    c.box(6, 0, 10, 3, LGRAY, INK)
    c.box(1.5, 2, 14.5, 5, GRAY, INK, r=0.5)
    c.shape([(3.5, 5.5), (12.5, 5.5), (11.5, 15), (4.5, 15)], LGRAY)
    for x in (6.25, 8, 9.75):
        c.fill(rect(x - 0.5, 7.5, x + 0.5, 13.5), GRAY)
    return c


def star():
    pts = []
    for k in range(10):
        r = 7.6 if k % 2 == 0 else 3.1
        a = math.radians(-90 + 36 * k)
        pts.append((8 + r * math.cos(a), 8.8 + r * math.sin(a)))
    return Canvas().shape(pts, YELLOW, DYELLOW)


def sq_plus():
    c = Canvas().box(1, 1, 15, 15, PAPER, INK, r=1.5)
    return c.fill(union(rect(7, 4, 9, 12), rect(4, 7, 12, 9)), GREEN)


def playback_ff():
    c = Canvas()
    return c.fill(union(tri_right(1, 8.5, 8, 5.5), tri_right(8, 15.5, 8, 5.5)), BLUE)


def playback_rew():
    return playback_ff().mirrored()


def pencil():
    c = Canvas()
    rod = Rod((1.8, 14.2), 45)
    c.shape(rod.piece(0, 3.8, 0, 2.1), TAN)
    c.fill(poly(rod.piece(0, 1.5, 0, 0.9)), INK)
    c.shape(rod.piece(3.8, 12.5, 2.1), YELLOW)
    c.fill(line([rod.at(4, 0), rod.at(12.3, 0)], 0.7), DYELLOW)
    c.shape(rod.piece(12.5, 14.3, 2.1), GRAY)
    return c.shape(rod.piece(14.3, 16.3, 2.1), (240, 140, 150))


def brush():
    c = Canvas()
    rod = Rod((2.0, 14.0), 45)
    c.fill(poly(rod.piece(7, 16, 1.2, 1.6)), BROWN)
    c.fill(circle(*rod.at(16, 0), 1.6), BROWN)
    c.shape(rod.piece(4.5, 7.2, 2.2), LGRAY)
    bristles = rod.piece(1, 4.5, 1.2, 2.2)
    c.fill(union(poly(bristles), circle(*rod.at(1.2, 0), 1.4)), RED)
    return c.fill(line(bristles[1:] + [bristles[0]], 0.8), DRED)


def inject():
    c = Canvas()
    rod = Rod((1.3, 14.7), 45)
    c.fill(line([rod.at(0, 0), rod.at(4.5, 0)], 0.9), GRAY)
    c.shape(rod.piece(4, 12, 2.3), WHITE)
    c.fill(poly(rod.piece(4.6, 8.5, 1.7)), (120, 180, 235))
    for t in (7, 9, 11):
        c.fill(line([rod.at(t, -2.3), rod.at(t, -0.8)], 0.6), INK)
    c.fill(line([rod.at(12, -3.2), rod.at(12, 3.2)], 1.2), INK)
    c.fill(line([rod.at(12, 0), rod.at(15.5, 0)], 1.2), INK)
    return c.fill(line([rod.at(15.8, -2.3), rod.at(15.8, 2.3)], 1.4), INK)


def monitor():
    c = Canvas().box(0, 1, 16, 12, BLUE, INK, r=1)
    c.fill(poly([(1, 2), (10, 2), (3, 11), (1, 11)]), LBLUE, 0.6)
    c.fill(rect(7, 12, 9, 14), GRAY)
    return c.fill(rrect(3.5, 14, 12.5, 16, 0.8), INK)


DIGITS = {
    1: [".#.", "##.", ".#.", "###"],
    2: ["##.", "..#", ".#.", "###"],
    3: ["###", ".##", "..#", "###"],
}


def list_num():
    c = Canvas()
    for n, y in ((1, 1), (2, 6), (3, 11)):
        digit(c, DIGITS[n], 1, y, INK)
        c.fill(rect(6, y + 1, 15, y + 3), BLUE)
    return c


def download():
    c = Canvas()
    c.fill(union(rect(6.5, 0.5, 9.5, 6.5), poly([(2.5, 6), (13.5, 6), (8, 11.5)])), GREEN)
    return c.fill(line([(1.5, 10.5), (1.5, 14.5), (14.5, 14.5), (14.5, 10.5)], 1.6), INK)


def cursor_drag_arrow():
    c = Canvas()
    cross = union(rect(7, 3, 9, 13), rect(3, 7, 13, 9),
                  poly([(8, 0.2), (11.5, 4), (4.5, 4)]), poly([(8, 15.8), (11.5, 12), (4.5, 12)]),
                  poly([(0.2, 8), (4, 4.5), (4, 11.5)]), poly([(15.8, 8), (12, 4.5), (12, 11.5)]))
    return c.fill(cross, INK)


def cursor_drag_arrow_2():
    pts = [(3, 1), (3, 13.5), (6, 10.5), (8.5, 15.2), (10.8, 14.2), (8.4, 9.5), (12.5, 9.5)]
    return Canvas().shape(pts, WHITE, INK, 1.2)


def cursor_V_split():
    c = Canvas()
    c.fill(union(rect(6, 1, 7, 15), rect(9, 1, 10, 15)), INK)
    arrows = union(rect(3, 7, 6, 9), rect(10, 7, 13, 9),
                   poly([(0.3, 8), (4, 4), (4, 12)]), poly([(15.7, 8), (12, 4), (12, 12)]))
    return c.fill(arrows, BLUE)


def cursor_H_split():
    return cursor_V_split().transposed()


def clip():
    path = ([(6.5, 5), (6.5, 11)] + arc(8.25, 11, 1.75, 180, 0)[1:] + [(10, 3.5)] +
            arc(7.5, 3.5, 2.5, 0, -180)[1:] + [(5, 12.5)] + arc(8.25, 12.5, 3.25, 180, 0)[1:] +
            [(11.5, 6)])
    c = Canvas()
    return c.fill(line(path, 1.5), INK).fill(line(path, 0.6), LGRAY)


def chat_bubble():
    c = Canvas()
    c.fill(poly([(3.5, 10), (3.5, 15.5), (9, 10)]), INK)
    c.box(0.5, 1, 15.5, 12, BLUE, INK, r=2.5)
    c.fill(poly([(4.5, 11), (4.5, 13.5), (7, 11)]), BLUE)
    c.fill(rect(3.5, 4, 12.5, 5.5), WHITE)
    return c.fill(rect(3.5, 7, 10, 8.5), WHITE)


def brackets():
    c = Canvas()
    c.fill(line([(5.5, 1.5), (2.5, 1.5), (2.5, 14.5), (5.5, 14.5)], 2.0), INK)
    c.fill(line([(10.5, 1.5), (13.5, 1.5), (13.5, 14.5), (10.5, 14.5)], 2.0), INK)
    return c.fill(union(circle(6.3, 8, 1.1), circle(9.7, 8, 1.1)), BLUE)


def br_next():
    c = Canvas().fill(circle(8, 8, 7.6), INK).fill(circle(8, 8, 6.7), BLUE)
    return c.fill(tri_right(6, 11.5, 8, 4), WHITE)


def br_prev():
    return br_next().mirrored()


def arrow_left():
    c = Canvas()
    outer = union(rect(6, 5.5, 15.5, 10.5), poly([(0.2, 8), (7.5, 0.7), (7.5, 15.3)]))
    inner = union(rect(6, 6.5, 14.5, 9.5), poly([(1.6, 8), (6.5, 3.1), (6.5, 12.9)]))
    return c.fill(outer, DGREEN).fill(inner, GREEN)


def balance():
    c = Canvas()
    c.fill(rect(7.25, 2.5, 8.75, 14), INK)
    c.fill(rrect(4, 13.5, 12, 15.5, 0.7), INK)
    c.fill(rect(1.5, 3, 14.5, 4.2), INK)
    c.fill(circle(8, 2.2, 1.3), YELLOW)
    for cx in (3.2, 12.8):
        c.fill(line([(cx, 3.6), (cx - 2.4, 9.2)], 0.6), GRAY)
        c.fill(line([(cx, 3.6), (cx + 2.4, 9.2)], 0.6), GRAY)
        c.fill(minus(circle(cx, 9, 2.9), rect(0, 0, 16, 9)), YELLOW)
        c.fill(minus(minus(circle(cx, 9, 2.9), rect(0, 0, 16, 9)), circle(cx, 8.6, 2.1)), DYELLOW)
    return c


def attention():
    c = Canvas().shape([(8, 1), (15.3, 14.5), (0.7, 14.5)], YELLOW, DYELLOW, 1.2)
    return c.fill(union(rrect(7, 5, 9, 10.5, 0.5), rect(7, 11.5, 9, 13.5)), INK)


def app_window_shell():
    c = Canvas().box(0, 1, 16, 15, (34, 40, 49), INK, r=1)
    c.fill(rect(1, 2, 15, 4.5), LGRAY)
    c.fill(circle(13, 3.25, 0.8), RED)
    c.fill(line([(3, 7), (5.5, 9.25), (3, 11.5)], 1.3), GREEN)
    return c.fill(rect(7, 11, 12, 12.3), WHITE)


def align_just():
    c = Canvas()
    for y in (1, 5, 9):
        c.fill(rect(1, y, 15, y + 2), INK)
    return c.fill(rect(1, 13, 9, 15), INK)


ICONS = {
    "save_icon": save,
    "3x3_grid_icon": grid_3x3,
    "document_icon": document,
    "clipboard_copy_icon": clipboard_copy,
    "calc_icon": calc,
    "box_icon": box_icon,
    "arrow_two_head_2_icon": arrow_two_head_2,
    "share_icon": share,
    "filter_icon": filter_icon,
    "delete_icon": delete,
    "clipboard_past_icon": clipboard_past,
    "checkmark_icon": checkmark,
    "chart_line_2_icon": chart_line_2,
    "2x2_grid_icon": grid_2x2,
    "trash_icon": trash,
    "star_icon": star,
    "sq_plus_icon": sq_plus,
    "round_checkmark_icon": round_checkmark,
    "playback_rew_icon": playback_rew,
    "playback_ff_icon": playback_ff,
    "pencil_icon": pencil,
    "monitor_icon": monitor,
    "list_num_icon": list_num,
    "inject_icon": inject,
    "download_icon": download,
    "doc_export_icon": doc_export,
    "cursor_drag_arrow_icon": cursor_drag_arrow,
    "cursor_drag_arrow_2_icon": cursor_drag_arrow_2,
    "cursor_V_split_icon": cursor_V_split,
    "cursor_H_split_icon": cursor_H_split,
    "clipboard_cut_icon": clipboard_cut,
    "clip_icon": clip,
    "chat_bubble_message_square_icon": chat_bubble,
    "chart_line_icon": chart_line,
    "cancel_icon": cancel,
    "brush_icon": brush,
    "brackets_icon": brackets,
    "br_prev_icon": br_prev,
    "br_next_icon": br_next,
    "balance_icon": balance,
    "attention_icon": attention,
    "arrow_left_icon": arrow_left,
    "app_window_shell_icon": app_window_shell,
    "align_just_icon": align_just,
    "3x3_grid_2_icon": grid_3x3_2,
}


# --- output ---

def png_bytes(rows):
    """rows: list of lists of (r, g, b, a) byte tuples."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)
    ihdr = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def file_name(name):
    return name + "&16.png"


def write_qrc(path, names):
    def entry(name):
        escaped = file_name(name).replace("&", "&amp;")
        return '        <file alias="%s">cc_16/%s</file>\n' % (escaped, escaped)

    with open(path, "w") as f:
        f.write('<RCC>\n    <qresource prefix="/graphics/cc_16">\n%s    </qresource>\n</RCC>\n'
                % "".join(entry(n) for n in names))


def contact_sheet(images, scale=4, columns=8, gap=4):
    """Icons on a checkerboard, scaled up, for eyeballing."""
    cell = SIZE * scale + gap
    rows_n = (len(images) + columns - 1) // columns
    w, h = columns * cell + gap, rows_n * cell + gap
    sheet = [[(235, 235, 235, 255)] * w for _ in range(h)]
    for k, img in enumerate(images):
        ox, oy = gap + (k % columns) * cell, gap + (k // columns) * cell
        for y in range(SIZE * scale):
            for x in range(SIZE * scale):
                bg = 255 if ((x // 8) + (y // 8)) % 2 else 200
                r, g, b, a = img[y // scale][x // scale]
                sheet[oy + y][ox + x] = tuple(round(c * a / 255 + bg * (1 - a / 255)) for c in (r, g, b)) + (255,)
    return sheet


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sheet", help="also write a 4x contact sheet PNG here")
    args = parser.parse_args()

    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = os.path.join(here, "cc_16")
    os.makedirs(out_dir, exist_ok=True)

    images = {name: draw().rgba() for name, draw in ICONS.items()}
    seen = {}
    for name, img in images.items():
        key = repr(img)
        if key in seen:
            raise SystemExit("%s draws the same as %s" % (name, seen[key]))
        seen[key] = name
        with open(os.path.join(out_dir, file_name(name)), "wb") as f:
            f.write(png_bytes(img))
    write_qrc(os.path.join(here, "graphics.qrc"), sorted(ICONS))
    if args.sheet:
        with open(args.sheet, "wb") as f:
            f.write(png_bytes(contact_sheet(list(images.values()))))


if __name__ == "__main__":
    main()
