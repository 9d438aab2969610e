// Creating the main window's controls and menus, where the full layout puts them.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "bank/extra_settings_store.h"
#include "import/unknown_questions.h"
#include "ui/chinese_fonts.h"
#include "ui/fitted_font.h"
#include "ui/main/form1.h"
#include "ui/main/link_label.h"
#include "ui/main/result_list_model.h"
#include "ui/main/result_list_view.h"
#include "ui/message_sink.h"
#include "ui/placed.h"
#include "ui/program_file.h"
#include "ui/status_label.h"
#include "ui/twips.h"

namespace vorn {
namespace {

constexpr int kTimerIntervalMs = 30;
constexpr qreal kListFontPoints = 9.75;
constexpr qreal kStatusFontPoints = 8.5;

ResultListView* MakeList(QWidget* parent, const char* name, const TwipRect& place) {
    auto* list = Placed(new ResultListView(parent), name, place);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Long rows are cut at the edge; the selected question is shown whole in Label1.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideNone);
    list->setFont(SongTiFont(kListFontPoints));
    return list;
}

}  // namespace

void Form1::CreateControls() {
    auto* client = new QWidget(this);
    setCentralWidget(client);
    // Every layout places these again; until then they stand where the full layout puts them.
    const MainLayout design = Layout({}, false, 0);

    Text1 = Placed(new QLineEdit(client), "Text1", design.Text1);
    Text1->setToolTip(QStringLiteral("关键字长度大于3个字符，拼音查询长度大于7个字符(可以自定义)"));
    Text1->installEventFilter(this);
    Command3 =
        Placed(new QPushButton(QStringLiteral("百度查找"), client), "Command3", design.Command3);
    Command1 =
        Placed(new QPushButton(QStringLiteral("简略模式"), client), "Command1", design.Command1);
    Command1->setToolTip(QStringLiteral("将窗口缩减到最精简"));

    List1 = MakeList(client, "List1", design.List1);
    List1->setToolTip(QStringLiteral("题目窗口，点击某题目会在右边列表显示对应答案"));
    List2 = MakeList(client, "List2", design.List2);
    List2->setToolTip(QStringLiteral("答案窗口"));
    ResultListView::ShowBesideEachOther(*List1, *List2);
    List3 = MakeList(client, "List3", {7680, 480, 735, 1320});
    List3->hide();
    using Column = ResultListModel::Column;
    questionModel_ = new ResultListModel(bank_, Column::Questions, state_.lists.List1, this);
    answerModel_ = new ResultListModel(bank_, Column::Answers, state_.lists.List2, this);
    initialsModel_ = new ResultListModel(bank_, Column::Initials, state_.lists.List3, this);
    List1->setModel(questionModel_);
    List2->setModel(answerModel_);
    List3->setModel(initialsModel_);

    Frame1 = Placed(new QGroupBox(QStringLiteral("功能选择"), client), "Frame1", design.Frame1);
    Option1 = Placed(new QRadioButton(QStringLiteral("关键字选择"), Frame1), "Option1",
                     {80, 240, 1215, 255});
    Option1->setToolTip(QStringLiteral("截取题目中的关键字查询"));
    Option2 = Placed(new QRadioButton(QStringLiteral("拼音查询"), Frame1), "Option2",
                     {80, 480, 1095, 255});
    Option2->setToolTip(QStringLiteral("输入题目中的数字和汉字拼音的首字母查询"));
    // A one-pixel line from 45 to 1250 at 775, in a frame three pixels high around it.
    Line1 = Placed(new QFrame(Frame1), "Line1", {45, 775 - kTwipsPerPixel, 1205, 45});
    Line1->setFrameStyle(QFrame::HLine | QFrame::Plain);
    QPalette linePalette = Line1->palette();
    linePalette.setColor(QPalette::WindowText, linePalette.color(QPalette::Mid));
    Line1->setPalette(linePalette);
    Check3 =
        Placed(new QCheckBox(QStringLiteral("多关键词"), Frame1), "Check3", {80, 840, 1095, 255});
    Check2 =
        Placed(new QCheckBox(QStringLiteral("键盘监控"), Frame1), "Check2", {80, 1080, 1095, 255});
    Check1 =
        Placed(new QCheckBox(QStringLiteral("前端显示"), Frame1), "Check1", {80, 1320, 1095, 255});
    Check1->setToolTip(QStringLiteral("让窗口永远显示在游戏前端"));

    // Label3 is a bordered frame behind Label1; Label4 sits on top of both.
    Label3 = Placed(new QLabel(client), "Label3", design.Label3);
    Label3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label1 = Placed(new StatusLabel(client), "Label1", design.Label1);
    // Two lines of the window's font and the status text's parentheses need a pixel more than
    // the box has: a little smaller, both lines show whole.
    Label1->setFont(SongTiFont(kStatusFontPoints));
    Label4 = Placed(new QLabel(QStringLiteral("鼠标停在各区域会有说明"), client), "Label4",
                    design.Label4);
    // The box is lower than the CJK fonts' line: set on the bottom, the line's spacing above
    // the characters is what falls outside, and the characters and descenders all show.
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // Opaque, so a long question's second line does not run into the answer.
    Label4->setAutoFillBackground(true);

    Label9 = Placed(new QLabel(QStringLiteral("Pelmora相关链接"), client), "Label9", design.Label9);
    FitFontToWidth(*Label9);
    Label2 = Placed(new LinkLabel(QStringLiteral("地图NPC"), client), "Label2", design.Label2);
    Label5 = Placed(new LinkLabel(QStringLiteral("任务列表"), client), "Label5", design.Label5);
    Label6 = Placed(new LinkLabel(QStringLiteral("职业心得"), client), "Label6", design.Label6);
    Label7 = Placed(new LinkLabel(QStringLiteral("玩家交流"), client), "Label7", design.Label7);
    Label8 = Placed(new LinkLabel(QStringLiteral("火爆论坛"), client), "Label8", design.Label8);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTimerIntervalMs);
}

void Form1::CreateMenus() {
    others = menuBar()->addMenu(QStringLiteral("功能(&F)"));
    others->setObjectName(QStringLiteral("others"));
    addnew = others->addAction(QStringLiteral("添加新题目"));
    addnew->setObjectName(QStringLiteral("addnew"));
    getin = others->addAction(QStringLiteral("导入题目"));
    getin->setObjectName(QStringLiteral("getin"));
    settings = others->addAction(QStringLiteral("设置"));
    settings->setObjectName(QStringLiteral("settings"));
    screenReading_ =
        new ScreenReading(*this, *messages_, ProgramFile(programFolder_, kExtraSettingsFileName),
                          ProgramFile(programFolder_, kUnknownQuestionsFileName), this);
    for (QAction* action : screenReading_->Actions()) others->addAction(action);
    readings = others->addAction(QStringLiteral("多音字匹配"));
    readings->setObjectName(QStringLiteral("readings"));
    readings->setCheckable(true);
    readings->setToolTip(
        QStringLiteral("拼音查询时多音字的每个读音都可以匹配，取消则只按题库中的拼音匹配"));
    others->setToolTipsVisible(true);
    others->addSeparator()->setObjectName(QStringLiteral("blank"));
    exitprog = others->addAction(QStringLiteral("退出  Alt+F4"));
    exitprog->setObjectName(QStringLiteral("exitprog"));
    helps = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    helps->setObjectName(QStringLiteral("helps"));
    aboutme = helps->addAction(QStringLiteral("关于…"));
    aboutme->setObjectName(QStringLiteral("aboutme"));
}

}  // namespace vorn
