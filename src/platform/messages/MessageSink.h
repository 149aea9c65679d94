#pragma once
// Every message box of the program goes through one MessageSink: in the program a QMessageBox,
// in tests and in zovran-cli a recorder that logs each box and answers questions from a script.
#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

namespace zovran::msg {

enum class Icon { Info, Warning, Error, Question };

// "info", "warning", "error", "question" (the form zovran-cli prints).
QString iconName(Icon icon);

struct Message {
    QString caption;
    Icon icon = Icon::Info;
    QString text;
    bool isQuestion = false;
    bool answer = false;  // for questions: true = yes
    QStringList buttons;  // a choice box's button labels (with their "&" accelerators)
    int choice = -1;      // the button picked in a choice box (0-based)
};

// A button label as the user reads it: without the "&" of its accelerator ("&Abertura" -> "Abertura").
QString plainLabel(const QString& label);

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // A box with one OK button.
    virtual void show(const QString& caption, Icon icon, const QString& text) = 0;
    // A Yes/No question; defaultYes is the button that has the focus. Returns true for Yes.
    virtual bool ask(const QString& caption, const QString& text, bool defaultYes = true,
                     Icon icon = Icon::Question) = 0;
    // A box with buttons of its own labels; defaultIndex is the button that has the focus. Returns
    // the index of the button pressed. A sink without choice boxes shows the text and takes the
    // default.
    virtual int choose(const QString& caption, Icon icon, const QString& text, const QStringList& buttons,
                       int defaultIndex = 0);
};

// The process-wide sink. Until one is installed, messages go to a RecordingSink that answers
// every question with its default.
MessageSink& sink();
// Installs a sink (not owned); nullptr restores the default recorder.
void setSink(MessageSink* s);

// Shortcuts for the common boxes.
inline void info(const QString& text, const QString& caption = QStringLiteral("Atenção")) {
    sink().show(caption, Icon::Info, text);
}
inline void warning(const QString& text, const QString& caption = QStringLiteral("Atenção")) {
    sink().show(caption, Icon::Warning, text);
}
inline void error(const QString& text, const QString& caption = QStringLiteral("Erro")) {
    sink().show(caption, Icon::Error, text);
}
inline bool ask(const QString& text, bool defaultYes = true, const QString& caption = QStringLiteral("Atenção")) {
    return sink().ask(caption, text, defaultYes);
}
inline int choose(const QString& caption, Icon icon, const QString& text, const QStringList& buttons,
                  int defaultIndex = 0) {
    return sink().choose(caption, icon, text, buttons, defaultIndex);
}

// Records every box; answers questions from a queue, then with the box's default.
class RecordingSink : public MessageSink {
public:
    explicit RecordingSink(std::deque<bool> answers = {}) : answers_(std::move(answers)) {}
    void show(const QString& caption, Icon icon, const QString& text) override;
    bool ask(const QString& caption, const QString& text, bool defaultYes, Icon icon) override;
    // Answers from the choice queue, then with the default.
    int choose(const QString& caption, Icon icon, const QString& text, const QStringList& buttons,
               int defaultIndex) override;

    const std::vector<Message>& messages() const { return messages_; }
    QStringList texts() const;
    void clear() { messages_.clear(); }
    void queueAnswer(bool yes) { answers_.push_back(yes); }
    void queueChoice(int index) { choices_.push_back(index); }

private:
    std::deque<bool> answers_;
    std::deque<int> choices_;
    std::vector<Message> messages_;
};

// Installs a sink for the lifetime of the guard and restores the previous one. Guards may end in
// any order: a guard that ends while a newer one stands hands its previous sink on to that newer
// guard, so the sink in force is always that of the newest guard still standing.
class ScopedSink {
public:
    explicit ScopedSink(MessageSink& s);
    ~ScopedSink();
    ScopedSink(const ScopedSink&) = delete;
    ScopedSink& operator=(const ScopedSink&) = delete;

private:
    MessageSink* previous_;
    ScopedSink* older_;
    ScopedSink* newer_ = nullptr;
};

}  // namespace zovran::msg
