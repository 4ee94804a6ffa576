/*
 * Copies the file a test has just generated into the folder named by an environment variable, and
 * does nothing when that is unset. The copy's name joins the running test's name, a counter and
 * the file name. Test name and counter persist between calls under one mutex, and the counter
 * restarts when the running test changes.
 */
#include "arquivosgerados.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>
#include <mutex>

namespace testsupport {

namespace {

// The name of the running test ("Suite.Test", "Prefix_Suite.Test_0").
QString nomeDoTeste() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // GoogleTest gives null when no test is running.
    if (info == nullptr)
        return QStringLiteral("SemTeste");
    return QString::fromStdString(std::string(info->test_suite_name()) + '.' + info->name())
        .replace(QLatin1Char('/'), QLatin1Char('_'));
}

} // namespace

QString PastaArquivosGerados() {
    return qEnvironmentVariable("QUORIX_TESTES_ARQUIVOS");
}

void GuardaArquivoGerado(const QString& pasta) {
    const QString destino = PastaArquivosGerados();
    if (destino.isEmpty())
        return;
    // QDir::Time sorts newest first, so first() below is the latest file.
    const QFileInfoList arquivos = QDir(pasta).entryInfoList(QDir::Files, QDir::Time);
    if (arquivos.isEmpty())
        return;
    static std::mutex trava;
    static QString teste;
    static int contagem = 0;
    const std::lock_guard<std::mutex> guarda(trava);
    const QString atual = nomeDoTeste();
    if (atual != teste) {
        teste = atual;
        contagem = 0;
    }
    QDir().mkpath(destino);
    // Files of the same instant (none in practice) are all kept, by name.
    const QDateTime maisNovo = arquivos.first().lastModified();
    QFileInfoList novos;
    for (const QFileInfo& f : arquivos)
        if (f.lastModified() == maisNovo)
            novos << f;
    // Sorting by name keeps the numbers given to files of equal time the same on every run.
    std::sort(novos.begin(), novos.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return a.fileName() < b.fileName(); });
    for (const QFileInfo& f : std::as_const(novos)) {
        const QString copia = QStringLiteral("%1/%2-%3-%4").arg(destino, atual).arg(++contagem).arg(f.fileName());
        // QFile::copy refuses to overwrite, so a copy left by an earlier run has to go first.
        QFile::remove(copia);
        if (!QFile::copy(f.filePath(), copia))
            ADD_FAILURE() << "could not copy " << f.filePath().toStdString() << " to " << copia.toStdString();
    }
}

} // namespace testsupport
