// The native question box on the offscreen platform: which button Enter
// presses and what Escape answers, for each kind of question.

#include "host/NativeQuestionDialog.h"

#include <QPushButton>
#include <QApplication>
#include <QMessageBox>
#include <QtTest>

#include <optional>

using namespace morvanta;

namespace {

// The question box that is up, once it is shown.
QMessageBox *shownBox()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

class TestQuestionDialog : public QObject {
    Q_OBJECT
private slots:
    void keysAnswer_data();
    void keysAnswer();
};

void TestQuestionDialog::keysAnswer_data()
{
    QTest::addColumn<QuestionDialog::Kind>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("defaultText");
    // The questions before something that cannot be undone: Enter says No.
    QTest::newRow("warning, Enter") << QuestionDialog::Kind::Warning << int(Qt::Key_Return) << false << "&No";
    QTest::newRow("error, Enter") << QuestionDialog::Kind::Error << int(Qt::Key_Return) << false << "&No";
    QTest::newRow("information, Enter") << QuestionDialog::Kind::Info << int(Qt::Key_Return) << true << "&Yes";
    QTest::newRow("warning, Escape") << QuestionDialog::Kind::Warning << int(Qt::Key_Escape) << false << "&No";
    QTest::newRow("information, Escape") << QuestionDialog::Kind::Info << int(Qt::Key_Escape) << false << "&Yes";
}

void TestQuestionDialog::keysAnswer()
{
    QFETCH(QuestionDialog::Kind, kind);
    QFETCH(int, key);
    QFETCH(bool, yes);
    QFETCH(QString, defaultText);

    NativeQuestionDialog dialog;
    std::optional<bool> answer;
    int answers = 0;
    dialog.ask(QStringLiteral("Delete day"),
               QStringLiteral("Are you sure you want to delete this day? This action cannot be undone."), kind,
               [&](bool reply) {
                   answer = reply;
                   ++answers;
               });
    QTRY_VERIFY(shownBox());
    QMessageBox *box = shownBox();
    QCOMPARE(box->windowTitle(), QStringLiteral("Delete day"));
    QCOMPARE(box->text(), QStringLiteral("Are you sure you want to delete this day? This action cannot be undone."));
    // The two buttons keep their standard texts.
    QCOMPARE(box->button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
    QCOMPARE(box->button(QMessageBox::No)->text(), QStringLiteral("&No"));
    QVERIFY(box->defaultButton());
    QCOMPARE(box->defaultButton()->text(), defaultText);

    QTest::keyClick(box, static_cast<Qt::Key>(key));
    QTRY_VERIFY(answer.has_value());
    QCOMPARE(*answer, yes);
    QCOMPARE(answers, 1);
    QTRY_VERIFY(!shownBox());
}

QTEST_MAIN(TestQuestionDialog)
#include "tst_questiondialog.moc"
