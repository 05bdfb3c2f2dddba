#include "shell/icontheme.h"

#include <QGuiApplication>
#include <QIcon>
#include <QStandardPaths>

namespace shell {

namespace {

bool GuiExists() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

void EnsureIconTheme() {
    static bool done = false;
    if (done || !GuiExists()) return;
    done = true;
    // Without a desktop, Qt names no theme, or on X the bare "hicolor", which holds no file-type
    // icons: both get the search paths and the fallback below.
    const QString theme = QIcon::themeName();
    if (!theme.isEmpty() && theme != QStringLiteral("hicolor")) return;
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& dir :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString icons = dir + QStringLiteral("/icons");
        if (!paths.contains(icons)) paths << icons;
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(QStringLiteral("hicolor"));
    if (QIcon::fallbackThemeName().isEmpty() ||
        QIcon::fallbackThemeName() == QStringLiteral("hicolor")) {
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    }
}

bool HasThemeIcon(const std::string& name) {
    if (!GuiExists()) return false;
    EnsureIconTheme();
    return QIcon::hasThemeIcon(QString::fromStdString(name));
}

}  // namespace shell
