// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How a caption is fitted to its fixed box in the face actually drawn, which is not the face the
// windows were laid out for: its ink is kept a margin inside the box; a line too wide is
// narrowed (one too tall flattened) just enough, never cut; a paragraph too tall first closes
// up its lines, then is narrowed step by step, its lines broken again at each step. A large
// bold caption in a face without bold is made bold by a stroke. The desktop measures with Qt
// (ui/caption/measure.*), the page with the browser; both follow these figures.

namespace qelvo::caption_fit {

// Ink stays this many pixels inside the box on every side.
inline constexpr double Margin = 1.0;
// The widest narrowing (or flattening); a caption that needs more is drawn at this and clipped.
inline constexpr double NarrowestScale = 0.5;
// A line's narrowing is the fraction it needs, rounded down to this.
inline constexpr double ScaleRounding = 0.001;
// A paragraph's lines may close up to this fraction of an em apart, in steps of LineStepStep;
// after that it is narrowed in steps of ParagraphScaleStep.
inline constexpr double TightestLineStep = 0.94;
inline constexpr double LineStepStep = 0.005;
inline constexpr double ParagraphScaleStep = 0.01;
// From this size in pixels, bold of a face without bold is a stroke this fraction of an em wide
// (half of it outside the outline), as FreeType widens stems: synthetic bold would fill the
// counters of the countdown's figure.
inline constexpr double StrokedBoldFromPixels = 64;
inline constexpr double StrokePerEm = 1.0 / 24.0;

inline constexpr double PixelsPerPoint = 96.0 / 72.0;

// The width of the stroke that makes a caption of `points` bold, in ems; 0 where the drawing's
// own bold serves.
constexpr double boldStrokePerEm(double points, bool bold)
{
    return bold && points * PixelsPerPoint >= StrokedBoldFromPixels ? StrokePerEm : 0;
}

}  // namespace qelvo::caption_fit
