#pragma once
// The labels of a panel row side by side: a left or right label is as wide as
// its bounds say, or as its text when it has none; the fill label takes the rest.
#include <initializer_list>

#include "core/controls.h"
#include "core/text_metrics.h"

int RowLabelWidth(const Label& label, const TextMetrics& metrics);

// The width the row's fill label really has in a row `rowWidth` wide.
int FillLabelWidth(int rowWidth, std::initializer_list<const Label*> labels, const TextMetrics& metrics);
