#include "ui/dialogs/form3.h"

#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <iterator>

#include "ui/chinese_fonts.h"
#include "ui/dialogs/dialog_window.h"
#include "ui/placed.h"
#include "ui/status_label.h"

namespace vorn {
namespace {

constexpr char kNotice[] = "本软件免费提供给Morvane玩家使用，不附带任何担保";

// The introduction, joined at load: the title, then the paragraphs on lines of their own.
constexpr char kTitleLine[] = "　　　　　　　　　　　　　　　　　Morvane答题器V1.55";
constexpr char kFirstParagraph[] =
    "vorn为Morvane的限时答题而作，边输入边查题库。关键字查询：输入题目中的一段文字；"
    "拼音查询：输入题中汉字拼音的首字母和数字，如“稀土矿在我国的：”输入xtkzwgd。";
constexpr char kSecondParagraph[] =
    "键盘监控：选拼音查询并勾选“键盘监控”，然后在游戏里照常打字，首字母自动进入查询框；"
    "回车清空查询框，按Ctrl向游戏发送四次F11。";
constexpr char kThirdParagraph[] =
    "鼠标停在各区域会有说明。题库里查不到时，可点“百度查找”到网上搜索。";

constexpr const char* kReleaseNotes[] = {
    "V1.55 版更新说明：",
    "1. 每输入一个字即刻查找，十万道题的题库也不卡顿。",
    "2. 多关键词查询：几个关键字用空格隔开，按顺序查找。",
    "3. 键盘监控读取全局按键，在游戏里打字即可查询。",
    "4. 键盘监控时按Ctrl向游戏连发四次F11。",
    "5. 可设置两种查询开始查找的最短长度。",
    "6. 可设置题目栏和答案栏的字号。",
    "7. 可设置答案栏在左、题目栏在右，以及回车清空查询框。",
    "8. 简略模式把窗口缩到最小，前端显示让它留在游戏之上。",
    "9. 可添加新题目，或从文本文件批量导入题目。",
    "10. 题库里查不到时，“百度查找”把查询送到网上搜索。",
    "—— vorn 项目",
};

constexpr char kAuthor[] = "作者：vorn 项目";

constexpr qreal kNoticePoints = 12;
constexpr qreal kNotesPoints = 9.75;

}  // namespace

Form3::Form3(QWidget& mainWindow) : QDialog(&mainWindow) {
    SetUpFixedDialog(*this, mainWindow, "Form3", QStringLiteral("关于Morvane答题器V1.55"),
                     {7860, 4875});

    auto* notice =
        Placed(new QLabel(QString::fromUtf8(kNotice), this), "Label2", {720, 120, 6135, 345});
    notice->setFont(HeiTiFont(kNoticePoints));

    // Lines set closely, as the design had them, so the whole introduction fits its frame.
    auto* introduction = Placed(new StatusLabel(this), "Label1", {0, 480, 7815, 1695});
    introduction->setFrameStyle(QFrame::Box | QFrame::Plain);
    introduction->setContentsMargins(2, 1, 2, 1);
    introduction->setText(
        QString::fromUtf8(kTitleLine) + '\n' + QString::fromUtf8(kFirstParagraph) + '\n' +
        QString::fromUtf8(kSecondParagraph) + "\n\n" + QString::fromUtf8(kThirdParagraph));

    // All twelve notes share the box in rows as close as a list box sets them: the fallback
    // font's own line height would leave room for only seven. The characters are drawn as tall
    // as a row, a little smaller than the design size, which no fallback font fits otherwise.
    auto* notes = Placed(new QListWidget(this), "List1", {0, 2160, 7815, 2205});
    notes->setUniformItemSizes(true);
    const int rowHeight =
        notes->contentsRect().height() / static_cast<int>(std::size(kReleaseNotes));
    QFont notesFont = SongTiFont(kNotesPoints);
    notesFont.setPixelSize(std::min(rowHeight, QFontInfo(notesFont).pixelSize()));
    notes->setFont(notesFont);
    for (const char* line : kReleaseNotes) {
        auto* item = new QListWidgetItem(QString::fromUtf8(line), notes);
        item->setSizeHint(QSize(0, rowHeight));
    }

    auto* author =
        Placed(new QLabel(QString::fromUtf8(kAuthor), this), "Label3", {120, 4560, 2175, 255});
    QPalette blue = author->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    author->setPalette(blue);

    auto* close = Placed(new QPushButton(QStringLiteral("关    闭"), this), "Command1",
                         {6360, 4440, 1335, 375});
    connect(close, &QPushButton::clicked, this, &Form3::close);
    // Enter closes; the notes, given the focus instead, would show their first line picked.
    close->setDefault(true);
    close->setFocus();
}

}  // namespace vorn
