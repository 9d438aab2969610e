// The fonts the windows were designed with, 宋体 and 黑体, as family lists that end in the Noto
// CJK fonts Debian ships: Debian maps neither name to a Chinese font by itself.
#pragma once

#include <QFont>

namespace vorn {

QFont SongTiFont(qreal pointSize);
QFont HeiTiFont(qreal pointSize);

}  // namespace vorn
