#pragma once
// Helpers for the control lists of forms: numbered controls such as
// LScore1..LScore11 are visited under their own names.
#include <array>
#include <string>

template <class V, class Control, std::size_t N>
void visitNumbered(V&& v, const char* prefix, Control (&controls)[N]) {
  for (std::size_t i = 0; i < N; ++i) v(std::string(prefix) + std::to_string(i + 1), controls[i]);
}

template <class V, class Control, std::size_t N>
void visitNumbered(V&& v, const char* prefix, std::array<Control, N>& controls) {
  for (std::size_t i = 0; i < N; ++i) v(std::string(prefix) + std::to_string(i + 1), controls[i]);
}

template <class V, class Control, std::size_t N>
void visitNumbered(V&& v, const char* prefix, const std::array<Control, N>& controls) {
  for (std::size_t i = 0; i < N; ++i) v(std::string(prefix) + std::to_string(i + 1), controls[i]);
}

#include "core/controls.h"

// A box's design geometry, kept when the box already has bounds.
inline void DesignBox(Label& l, Bounds b) {
  if (l.bounds.width == 0) l.bounds = b;
}
