/*
 * Builds Chinese fonts from ordered family lists, so that Qt uses the first family installed. The
 * Chinese name comes first, then the Latin name, then the Noto fallback.
 */
#include "ui/chinese_fonts.h"

#include <QStringList>

namespace vorn {
namespace {

QFont FontFromFamilies(const QStringList& families, qreal pointSize) {
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(pointSize);
    return font;
}

}  // namespace

QFont SongTiFont(qreal pointSize) {
    return FontFromFamilies(
        {QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC")},
        pointSize);
}

QFont HeiTiFont(qreal pointSize) {
    return FontFromFamilies(
        {QStringLiteral("黑体"), QStringLiteral("SimHei"), QStringLiteral("Noto Sans CJK SC")},
        pointSize);
}

}  // namespace vorn
