/*
 * Converts the forms' fonts, colours and CP1252 text to and from Qt, and measures text with
 * QFontMetrics built from the converted fonts, so measured widths match what the widgets draw.
 */
#include "displays/ui/qt_text_metrics.h"

#include <QFontMetrics>

#include "platform/cp1252.h"

QFont ToQFont(const Font& font) {
  QFont f(QString::fromStdString(cp1252::toUtf8(font.name)));
  // A zero or negative size becomes 1 point, since Qt ignores point sizes below 1.
  f.setPointSize(font.size > 0 ? font.size : 1);
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  f.setStrikeOut(font.strikeOut);
  return f;
}

QColor ToQColor(Color color) {
  if (color < 0) return QColor(240, 240, 240);
  return QColor(colorRed(color), colorGreen(color), colorBlue(color));
}

Color FromQColor(const QColor& color) { return rgb(color.red(), color.green(), color.blue()); }

QString FromCp1252(std::string_view bytes) { return QString::fromStdString(cp1252::toUtf8(bytes)); }

std::string ToCp1252(const QString& text) { return cp1252::fromUtf8(text.toStdString()); }

int QtTextMetrics::TextWidth(const Font& font, std::string_view text) const {
  return QFontMetrics(ToQFont(font)).horizontalAdvance(FromCp1252(text));
}

// The height is the font's line height, which is the same for any text, so the text argument goes
// unused.
int QtTextMetrics::TextHeight(const Font& font, std::string_view) const {
  return QFontMetrics(ToQFont(font)).height();
}
