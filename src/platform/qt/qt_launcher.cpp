#include <QDesktopServices>
#include <QUrl>

#include "platform/launcher.h"

namespace vorn {
namespace {

// The desktop's default browser, asked through Qt: no shell and no command line is built from
// the address, so nothing in a query can change what runs.
class DesktopLauncher : public Launcher {
public:
    bool OpenAddress(const std::string& address) override {
        const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
        return url.isValid() && QDesktopServices::openUrl(url);
    }
};

}  // namespace

std::unique_ptr<Launcher> CreateLauncher() { return std::make_unique<DesktopLauncher>(); }

}  // namespace vorn
