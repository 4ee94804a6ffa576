/*
 * Reads and edits INI content as a list of raw lines, so comments, blank lines and unrecognised
 * text survive a write. Each read or write first reloads the lines from the file, which makes
 * changes by others visible; a write then alters the list and saves all of it. Lookups find the
 * section line, take the range up to the next section line and search for the key inside it. An
 * in-memory instance skips both loading and saving, so its list is the sole copy of the content.
 */
#include "inifile.h"

#include "errors.h"
#include "strings.h"
#include "win1252.h"

#include <QFile>
#include <QSaveFile>

namespace platform {
namespace {

// The name ends at the first ']' and the rest of the line is ignored: "[ Db ] x" names "Db". "[]"
// counts as a section with an empty name, while "[Db" without the bracket is neither a section nor
// a key.
bool isSectionLine(const QString& line, QString* name = nullptr) {
    const QString t = Trim(line);
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    if (name)
        *name = Trim(t.mid(1, close - 1));
    return true;
}

// Splits at the first '=', so "a=b=c" gives the key "a" and the value "b=c". Lines starting with
// ';', lines without '=' and lines with nothing before it are not keys. `key` may already be
// written when the result is false.
bool keyOf(const QString& line, QString* key, QString* value = nullptr) {
    const QString t = TrimLeft(line);
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = Trim(t.left(eq));
    if (value)
        *value = Trim(t.mid(eq + 1));
    return !key->isEmpty();
}

} // namespace

IniFile::IniFile(QString fileName) : m_fileName(std::move(fileName)) {}

IniFile IniFile::FromText(const QString& text) {
    IniFile ini{QString()};
    // Without this flag the next read would call load(), which clears the lines and looks for a
    // file.
    ini.m_memoria = true;
    ini.setLines(text);
    return ini;
}

void IniFile::load() const {
    if (m_memoria)
        return;
    // Cleared before opening, so a missing file means no lines: reads then give their defaults and
    // a write starts from an empty list.
    m_lines.clear();
    QFile f(m_fileName);
    if (!f.open(QIODevice::ReadOnly))
        return;
    setLines(fromWin1252(f.readAll()));
}

void IniFile::setLines(const QString& text) const {
    m_lines.clear();
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line break leaves an empty last piece, which would grow into an extra blank line
    // with every save. "a\r\nb\r\n" splits into "a\r", "b\r" and "", and ends as "a" and "b".
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& l : lines) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        m_lines.push_back(l);
    }
}

void IniFile::save() const {
    if (m_memoria)
        return;
    QString text;
    for (const QString& l : m_lines) {
        text += l;
        // Every line is written with CR LF, whichever ending it was read with.
        text += QStringLiteral("\r\n");
    }
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a throw before
    // that leaves the old file intact.
    QSaveFile f(m_fileName);
    if (!f.open(QIODevice::WriteOnly))
        throw EFileError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(m_fileName, f.errorString()));
    // The temporary file took the old file's permissions: narrow them before
    // the text is written.
    if (m_permissions != 0 && !f.setPermissions(static_cast<QFileDevice::Permissions>(m_permissions)))
        throw EFileError(QStringLiteral("Não foi possível ajustar as permissões do arquivo %1: %2")
                             .arg(m_fileName, f.errorString()));
    // The result needs no check here: QSaveFile remembers a failed write and commit() then returns
    // false.
    f.write(toWin1252(text));
    if (!f.commit())
        throw EFileError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(m_fileName, f.errorString()));
}

// With repeated section names the first one wins; keys in a later one are not reached by name.
int IniFile::findSection(const QString& section) const {
    for (int i = 0; i < static_cast<int>(m_lines.size()); ++i) {
        QString name;
        if (isSectionLine(m_lines[i], &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The result is an exclusive bound, equal to the line count for the last section, so it serves
// directly as a loop limit and as an insert or erase position.
int IniFile::sectionEnd(int sectionLine) const {
    int i = sectionLine + 1;
    while (i < static_cast<int>(m_lines.size()) && !isSectionLine(m_lines[i]))
        ++i;
    return i;
}

// `sectionLine` must be an index found by findSection, not -1. Of repeated keys, the first is
// used.
int IniFile::findKey(int sectionLine, const QString& key) const {
    const int end = sectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i) {
        QString k;
        if (keyOf(m_lines[i], &k) && k.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    load();
    const int s = findSection(section);
    if (s < 0)
        return defaultValue;
    const int k = findKey(s, key);
    if (k < 0)
        return defaultValue;
    // keyOf writes through its key pointer unconditionally, so `name` is needed although just the
    // value is wanted.
    QString name, value;
    keyOf(m_lines[k], &name, &value);
    return value;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    // A missing key yields an empty text, which fails the conversion like any malformed or
    // out-of-range number, so all of these end as `defaultValue`. "$1F" and "0x1F" both read as
    // 31.
    QString v = ReadString(section, key, QString());
    bool ok = false;
    int n = 0;
    if (v.startsWith(QLatin1Char('$')))
        n = v.mid(1).toInt(&ok, 16);
    else if (v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        n = v.mid(2).toInt(&ok, 16);
    else
        n = v.toInt(&ok, 10);
    return ok ? n : defaultValue;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    // Any non-zero integer is true; a word such as "true" isn't a number and gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::SectionExists(const QString& section) const {
    load();
    return findSection(section) >= 0;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const {
    load();
    const int s = findSection(section);
    return s >= 0 && findKey(s, key) >= 0;
}

QStringList IniFile::ReadSection(const QString& section) const {
    load();
    QStringList keys;
    const int s = findSection(section);
    if (s < 0)
        return keys;
    const int end = sectionEnd(s);
    for (int i = s + 1; i < end; ++i) {
        QString k;
        if (keyOf(m_lines[i], &k))
            keys << k;
    }
    return keys;
}

QStringList IniFile::ReadSections() const {
    load();
    QStringList out;
    for (const QString& l : m_lines) {
        QString name;
        if (isSectionLine(l, &name))
            out << name;
    }
    return out;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    load();
    const QString line = key + QLatin1Char('=') + value;
    int s = findSection(section);
    if (s < 0) {
        // Separates the new section from earlier content with one blank line, unless the list is
        // empty or already ends in a blank line.
        if (!m_lines.empty() && !Trim(m_lines.back()).isEmpty())
            m_lines.push_back(QString());
        m_lines.push_back(QLatin1Char('[') + section + QLatin1Char(']'));
        m_lines.push_back(line);
    } else if (int k = findKey(s, key); k >= 0) {
        QString existing;
        keyOf(m_lines[k], &existing);
        m_lines[k] = existing + QLatin1Char('=') + value; // keeps the key's spelling
    } else {
        // After the section's last non-blank line.
        int at = sectionEnd(s);
        // Stepping back over trailing blanks keeps them as the gap before the next section. With
        // the header at 0, a key at 1, a blank at 2 and the next header at 3, the new line goes in
        // at 2. The loop stops at the header, so an empty section gets the key right below it.
        while (at - 1 > s && Trim(m_lines[at - 1]).isEmpty())
            --at;
        m_lines.insert(m_lines.begin() + at, line);
    }
    save();
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    // Digits, because ReadBool goes through ReadInteger.
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::EraseSection(const QString& section) {
    load();
    const int s = findSection(section);
    if (s < 0)
        return;
    // Takes the header and everything up to the next one, comments and blank lines included. An
    // absent section returned earlier, without touching the file.
    m_lines.erase(m_lines.begin() + s, m_lines.begin() + sectionEnd(s));
    save();
}

void IniFile::DeleteKey(const QString& section, const QString& key) {
    load();
    const int s = findSection(section);
    if (s < 0)
        return;
    const int k = findKey(s, key);
    if (k < 0)
        return;
    // Removes one line; a repeated key further down the section becomes the one that is found.
    m_lines.erase(m_lines.begin() + k);
    save();
}

} // namespace platform
