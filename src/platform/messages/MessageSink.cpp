/*
 * Routes message boxes to the sink in g_sink, or to a static RecordingSink while that pointer is
 * null. ScopedSink guards swap g_sink and form a doubly linked list whose newest member is
 * g_newestGuard. The recorder stores each box and takes its answers from the front of its queues,
 * falling back to the box's default.
 */
#include "platform/messages/MessageSink.h"

namespace zovran::msg {
namespace {
MessageSink* g_sink = nullptr;
ScopedSink* g_newestGuard = nullptr;
RecordingSink& defaultSink() {
    static RecordingSink s;
    return s;
}
}  // namespace

QString iconName(Icon icon) {
    switch (icon) {
        case Icon::Info:
            return QStringLiteral("info");
        case Icon::Warning:
            return QStringLiteral("warning");
        case Icon::Error:
            return QStringLiteral("error");
        case Icon::Question:
            return QStringLiteral("question");
    }
    return QStringLiteral("info");
}

// A single "&" is dropped, also at the end, and a doubled one becomes a literal "&": "&Save &&
// exit" gives "Save & exit".
QString plainLabel(const QString& label) {
    QString out;
    for (int i = 0; i < label.size(); ++i) {
        if (label[i] == u'&') {
            if (i + 1 < label.size() && label[i + 1] == u'&')
                out += u'&';
            else
                continue;
            ++i;
            continue;
        }
        out += label[i];
    }
    return out;
}

int MessageSink::choose(const QString& caption, Icon icon, const QString& text, const QStringList& buttons,
                        int defaultIndex) {
    Q_UNUSED(buttons);
    show(caption, icon, text);
    return defaultIndex;
}

MessageSink& sink() { return g_sink ? *g_sink : defaultSink(); }
void setSink(MessageSink* s) { g_sink = s; }

void RecordingSink::show(const QString& caption, Icon icon, const QString& text) {
    Message m;
    m.caption = caption;
    m.icon = icon;
    m.text = text;
    messages_.push_back(std::move(m));
}

bool RecordingSink::ask(const QString& caption, const QString& text, bool defaultYes, Icon icon) {
    bool yes = defaultYes;
    if (!answers_.empty()) {
        yes = answers_.front();
        answers_.pop_front();
    }
    Message m;
    m.caption = caption;
    m.icon = icon;
    m.text = text;
    m.isQuestion = true;
    m.answer = yes;
    messages_.push_back(std::move(m));
    return yes;
}

int RecordingSink::choose(const QString& caption, Icon icon, const QString& text, const QStringList& buttons,
                          int defaultIndex) {
    int escolha = defaultIndex;
    if (!choices_.empty()) {
        escolha = choices_.front();
        choices_.pop_front();
    }
    Message m;
    m.caption = caption;
    m.icon = icon;
    m.text = text;
    m.buttons = buttons;
    m.choice = escolha;
    messages_.push_back(m);
    return escolha;
}

QStringList RecordingSink::texts() const {
    QStringList out;
    for (const auto& m : messages_) out << m.text;
    return out;
}

// previous_ keeps the raw pointer, so a null (the default recorder) is restored as null.
ScopedSink::ScopedSink(MessageSink& s) : previous_(g_sink), older_(g_newestGuard) {
    if (older_) older_->newer_ = this;
    g_newestGuard = this;
    g_sink = &s;
}

// Unlinks the guard. With A, B, C created in that order, ending B first gives C the previous sink
// of B, which is the sink of A; g_sink stays with C until C ends.
ScopedSink::~ScopedSink() {
    if (older_) older_->newer_ = newer_;
    if (newer_) {
        // A newer guard stands: its sink stays in force, and it will restore what this one would have.
        newer_->previous_ = previous_;
        newer_->older_ = older_;
    } else {
        // Only the newest guard may change the sink in force.
        g_sink = previous_;
        g_newestGuard = older_;
    }
}

}  // namespace zovran::msg
