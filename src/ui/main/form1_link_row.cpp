// The link row: the game's web pages a click away, under their caption, and opening them.
#include <QLabel>

#include "platform/launcher.h"
#include "ui/fitted_font.h"
#include "ui/main/form1.h"
#include "ui/main/link_label.h"
#include "ui/message_sink.h"
#include "ui/placed.h"
#include "web/web_addresses.h"

namespace vorn {

void Form1::CreateLinkRow(QWidget* client, const MainLayout& design) {
    Label9 = Placed(new QLabel(QStringLiteral("Pelmora相关链接"), client), "Label9", design.Label9);
    FitFontToWidth(*Label9);
    Label2 = Placed(new LinkLabel(QStringLiteral("地图NPC"), client), "Label2", design.Label2);
    Label5 = Placed(new LinkLabel(QStringLiteral("任务列表"), client), "Label5", design.Label5);
    Label6 = Placed(new LinkLabel(QStringLiteral("职业心得"), client), "Label6", design.Label6);
    Label7 = Placed(new LinkLabel(QStringLiteral("玩家交流"), client), "Label7", design.Label7);
    Label8 = Placed(new LinkLabel(QStringLiteral("火爆论坛"), client), "Label8", design.Label8);
}

void Form1::ConnectLinkRow() {
    const std::pair<LinkLabel*, std::string> pages[] = {
        {Label2, std::string(kGameZoneAddress) + "/map/map.html"},
        {Label5, std::string(kGameZoneAddress) + "/renwu/renwu.html"},
        {Label6, std::string(kGameZoneAddress) + "/jingyan/jingyan.shtml"},
        {Label7, std::string(kGameZoneAddress) + "/jiaoliu/jiaoliu.shtml"},
        {Label8, std::string(kForumAddress) + "/list.php?id=1262&sid=1263"},
    };
    for (const auto& [link, address] : pages) {
        connect(link, &LinkLabel::clicked, this, [this, page = address] { OpenAddress(page); });
    }
}

void Form1::SetLauncher(std::unique_ptr<Launcher> launcher) { launcher_ = std::move(launcher); }

// The program goes on without the page; the player only needs to know why nothing opened.
void Form1::OpenAddress(const std::string& address) {
    if (launcher_->OpenAddress(address)) return;
    messages_->Show(MessageIcon::Exclamation, QStringLiteral("错误"),
                    QStringLiteral("无法打开浏览器，请检查系统是否设置了默认浏览器。"));
}

}  // namespace vorn
