// What assistive technology sees of a result list: a list whose children are its rows, each
// named by its text, as Qt shows its own list views. Installed once for every ResultListView.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace vorn {

QAccessibleInterface* ResultListAccessibleFactory(const QString& className, QObject* object);

}  // namespace vorn
