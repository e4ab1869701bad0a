#pragma once
// Text measurement with the real fonts, and the conversions every display
// widget needs between the forms' data and Qt.
#include <QColor>
#include <QFont>
#include <QString>

#include <string>
#include <string_view>

#include "core/controls.h"
#include "core/text_metrics.h"

QFont ToQFont(const Font& font);
// The operator window's button face stands in for system colours.
QColor ToQColor(Color color);
Color FromQColor(const QColor& color);
QString FromCp1252(std::string_view bytes);
std::string ToCp1252(const QString& text);

class QtTextMetrics : public TextMetrics {
 public:
  int TextWidth(const Font& font, std::string_view text) const override;
  int TextHeight(const Font& font, std::string_view text) const override;
};
