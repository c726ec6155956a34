// Start-up: the application with its Japanese face and texts, the game's real services, and the
// main window. Everything else happens in the windows' event handlers.

#include "game/quiz_game.h"
#include "shared/run_values.h"
#include "ui/fonts.h"
#include "ui/form1.h"
#include "ui/message_boxes.h"
#include "ui/qt_services.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    qelvo::installJapaneseFace();
    qelvo::installJapaneseTranslation(app);

    qelvo::RunValues run;
    qelvo::ClockRandomSource random;
    qelvo::QtTimer timer;
    qelvo::QtBeeper beeper;
    qelvo::QtMessageBoxes messages;
    qelvo::QuizGame game(run, random, timer, beeper);

    qelvo::Form1 form(game, run, timer, messages, nullptr);
    form.show();
    return QApplication::exec();
}
