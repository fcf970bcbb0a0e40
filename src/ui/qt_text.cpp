#include "ui/qt_text.h"

#include "model/encoding.h"
#include "ui/qt_ui.h"

namespace duello::ui {

QString ToQt(const std::string& text) { return QString::fromStdString(Cp1252ToUtf8(text)); }

std::string FromQt(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

ShowMessage MessagesOf(Ui& ui) {
    return [&ui](const std::string& text) { ui.Message(text); };
}

std::optional<std::string> Cp1252RefusalOf(const QString& text, std::string_view what) {
    return Cp1252Refusal(text.toStdString(), what);
}

bool RefusedBoxText(Ui& ui, std::initializer_list<QString> texts) {
    for (const QString& text : texts) {
        if (auto refusal = Cp1252RefusalOf(text, "The box")) {
            ui.Message(*refusal);
            return true;
        }
    }
    return false;
}

bool RefusedBoxText(const ShowMessage& show, QWidget* dialog, std::initializer_list<QString> texts) {
    for (const QString& text : texts) {
        if (auto refusal = Cp1252RefusalOf(text, "The box")) {
            if (show) show(*refusal);
            else QtUi(dialog).Message(*refusal);
            return true;
        }
    }
    return false;
}

QString ToQtLines(const std::string& text) {
    QString s = ToQt(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

std::string FromQtLines(const QString& text) {
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return FromQt(s);
}

}  // namespace duello::ui
