// Running schema scripts: statements split on the terminator outside quotes and comments.
#include "platform/db/Internal.h"
#include "platform/db/Statement.h"

#include <QRegularExpression>

namespace zovran::db {

// Walks the text once, gathering characters in cur until the terminator in force appears, so a ;
// inside a string, a quoted identifier or a comment does not end a statement. Results are trimmed
// and blank ones skipped: "A; ;B" gives A and B.
QStringList splitScript(const QString& text) {
    QStringList out;
    QString term = QStringLiteral(";");
    QString cur;
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto flush = [&] {
        const QString s = cur.trimmed();
        if (!s.isEmpty()) out << s;
        cur.clear();
    };
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    while (i < n) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {  // quoted text or identifier, doubled to escape
            qsizetype j = i + 1;
            while (j < n) {
                if (text[j] == c) {
                    if (j + 1 < n && text[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Copied whole, quotes included. Without a closing quote, mid() stops at the end of
            // the text and the loop ends.
            cur += text.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && text[i + 1] == QLatin1Char('-')) {
            // The newline itself stays in the text, so the words before and after the comment
            // remain apart.
            qsizetype j = text.indexOf(QLatin1Char('\n'), i);
            if (j < 0) j = n;
            i = j;  // line comment dropped
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
            qsizetype j = text.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            cur += QLatin1Char(' ');  // block comment dropped
            i = j;
            continue;
        }
        if (QStringView(text).mid(i, term.size()) == term) {
            const qsizetype oldSize = term.size();
            // With ; in force, SET TERM ^ ; makes ^ the terminator, and a later SET TERM ; ^ puts
            // ; back. The command itself is not added to the output.
            const auto m = setTerm.match(cur.trimmed());
            if (m.hasMatch()) {
                term = m.captured(1);
                cur.clear();
            } else {
                flush();
            }
            // Skips the terminator just matched; its length was saved because term may have
            // changed above.
            i += oldSize;
            continue;
        }
        cur += c;
        ++i;
    }
    flush();
    return out;
}

// Runs the statements in order and commits along the way, so after a failure the parts already
// committed stay in the database. The result also counts skipped commands, COMMIT and ROLLBACK:
// CREATE TABLE, COMMIT and INSERT return 3.
int executeScript(Connection& cn, const QString& sqlText) {
    // SET TERM was consumed by the split; the other isql-only commands are skipped (the database
    // already exists and is connected).
    static const QRegularExpression isqlSet(
        QStringLiteral(
            "^(SET\\s+(SQL\\s+DIALECT|NAMES|AUTODDL|ECHO|LIST|STATS|PLAN|BAIL|HEADING|WARNINGS|COUNT|TIME|BLOB|"
            "ROWCOUNT|TRANSACTION)|CREATE\\s+DATABASE|CONNECT)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rollback(QStringLiteral("^ROLLBACK(\\s+WORK)?$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QStringList statements = splitScript(sqlText);
    Transaction tx(cn);
    int count = 0;
    for (const QString& s : statements) {
        ++count;
        if (isqlSet.match(s).hasMatch()) continue;
        if (commit.match(s).hasMatch()) {
            tx.commit();
            tx.start();
            continue;
        }
        // Undoes only what ran since the last commit, which may be the one made after a DDL
        // statement.
        if (rollback.match(s).hasMatch()) {
            tx.rollback();
            tx.start();
            continue;
        }
        try {
            Statement st(tx, s);
            const bool ddl = [&] {
                static const QRegularExpression ddlStart(
                    QStringLiteral("^(CREATE|ALTER|DROP|RECREATE|DECLARE|COMMENT|GRANT|REVOKE)\\b"),
                    QRegularExpression::CaseInsensitiveOption);
                return ddlStart.match(s).hasMatch();
            }();
            st.execute();
            if (ddl) {
                // Commits at once so that later statements can use the new object. Being inside
                // the try, an error raised by this commit is also reported with the statement's
                // number.
                tx.commit();
                tx.start();
            }
        } catch (const EngineError& e) {
            const QString head = s.left(200);
            // Both texts go through a single arg() call, so a %3 inside the SQL is not taken for a
            // placeholder.
            throw EngineError(e.codes(),
                              QStringLiteral("Script statement %1 failed: %2\n%3").arg(count).arg(head, e.message()));
        }
    }
    tx.commit();
    return count;
}

}  // namespace zovran::db
