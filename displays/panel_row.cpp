/*
 * Works out the widths of a panel row's labels: a label with a set width keeps it, any other is
 * its text width plus 8. The fill label gets what the other visible labels leave, and never less
 * than 0.
 */
#include "displays/panel_row.h"

#include <algorithm>

int RowLabelWidth(const Label& label, const TextMetrics& metrics) {
  if (label.bounds.width > 0) return label.bounds.width;
  return metrics.TextWidth(label.font, label.text) + 8;
}

int FillLabelWidth(int rowWidth, std::initializer_list<const Label*> labels, const TextMetrics& metrics) {
  int rest = rowWidth;
  for (const Label* l : labels)
    if (l->visible && l->align != Align::Fill) rest -= RowLabelWidth(*l, metrics);
  return std::max(0, rest);
}
