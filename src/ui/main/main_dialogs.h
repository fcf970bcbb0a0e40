// The main window's menu items that open the parameter dialogs, the selection dialog and the
// confrontation view.
#pragma once

#include <QObject>

#include "forms/confrontation.h"

namespace duello::ui {

class MainWindow;

class Dialogs : public QObject {
    Q_OBJECT
public:
    /// Enables and connects "Matrix points", "Meeting lenght", "Randomize origin", "Random meeting
    /// parameters", "Noise", "Continuation…", "Dynamics…", "&Select" and Trace "meeting".
    explicit Dialogs(MainWindow* window);

    void MatrixPoints();
    void MeetingLength();
    void RandomOrigin();
    void RandomMeetingParameters();
    void Noise();
    void Continuation();
    void DynamicsChoice();
    void Select();
    void Meeting();

private:
    MainWindow* window_;
    /// The confrontation view's memory of double-clicks, kept from one opening to the next.
    ConfrontationClicks confrontationClicks_;
};

}  // namespace duello::ui
