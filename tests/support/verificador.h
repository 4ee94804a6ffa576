#pragma once

// The official layouts' checker (spedcheck) beside the repository, run on a
// written SPED file. QUORIX_SOURCE_DIR comes from the test program.

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <gtest/gtest.h>

namespace testsupport {

// The official layouts' checker beside the repository. A clone without its
// folder has none (Presente() false: the caller skips); where the folder is,
// a checker that cannot run fails the test.
class TVerificador {
public:
    TVerificador() {
        const QString pasta = QStringLiteral(QUORIX_SOURCE_DIR "/../shared/tools/spedcheck");
        m_presente = QFileInfo(pasta).isDir();
        m_script = pasta + QStringLiteral("/spedcheck.py");
    }
    bool Presente() const { return m_presente; }
    QString Pasta() const { return QFileInfo(m_script).path(); }

    // The checker's report on a file; `codigo` gets its exit code (-1 when
    // it did not run to its end).
    QString Verifica(const QString& arquivo, int& codigo) const {
        codigo = -1;
        if (!QFile::exists(m_script)) {
            ADD_FAILURE() << "o verificador não tem " << m_script.toStdString();
            return {};
        }
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty()) {
            ADD_FAILURE() << "o python3 não está instalado: scripts/install-packages.sh o instala";
            return {};
        }
        QProcess p;
        p.start(python, {m_script, arquivo});
        if (!p.waitForStarted()) {
            ADD_FAILURE() << "o verificador não pôde ser iniciado: " << p.errorString().toStdString();
            return {};
        }
        if (!p.waitForFinished(60000)) {
            ADD_FAILURE() << "o verificador não terminou";
            return {};
        }
        const QString achados = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << achados.toStdString();
        if (p.exitStatus() == QProcess::NormalExit)
            codigo = p.exitCode();
        return achados;
    }

private:
    bool m_presente = false;
    QString m_script;
};

} // namespace testsupport
