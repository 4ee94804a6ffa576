#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

// INI file with this system's rules: sections and keys are found ignoring
// letter case, values are kept verbatim (backslashes and inner blanks too,
// only the blanks around '=' and the line's ends are dropped), a missing
// file or key gives the default. Read and written in Windows-1252. Writing a
// key rewrites the file at once and leaves every other line as it was.
class IniFile {
public:
    explicit IniFile(QString fileName);
    // An in-memory view of INI text (lines split at LF, a CR before it
    // dropped): reads never touch a file; writes change only the view.
    static IniFile FromText(const QString& text);

    const QString& fileName() const { return m_fileName; }

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList ReadSection(const QString& section) const; // key names in file order
    QStringList ReadSections() const;

    // Each write saves the file (created when missing); throws EFileError
    // when it cannot be written.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

    // File permissions applied every time the file is written, an existing
    // file included (e.g. owner read/write only for files that hold secrets);
    // the new text never lies in a file with wider permissions. 0 keeps the
    // file's own (or the default for a new file).
    void setPermissions(int qfilePermissions) { m_permissions = qfilePermissions; }

private:
    void load() const;
    void setLines(const QString& text) const;
    void save() const;
    int findSection(const QString& section) const;          // line index or -1
    int findKey(int sectionLine, const QString& key) const; // line index or -1
    int sectionEnd(int sectionLine) const;                  // first line after the section

    QString m_fileName;
    int m_permissions = 0;
    bool m_memoria = false;
    mutable std::vector<QString> m_lines;
};

} // namespace platform
