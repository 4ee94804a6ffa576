#include "benchsupport.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/resource.h>

namespace benchsupport {

platform::UserInterface::Answer SemJanelas::messageBox(const QString& texto, const QString&, Icon, Buttons) {
    showMessage(texto);
    return Answer::Ok;
}

void SemJanelas::showMessage(const QString& texto) {
    if (m_escreve)
        std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
}

QString LeArquivo(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QByteArray CincoItens(const QByteArray& xml, const QByteArray& codigo,
                      const std::function<QByteArray(int)>& codigoDoItem) {
    const qsizetype de = xml.indexOf("<det nItem=\"1\">");
    if (de < 0)
        return xml;
    const qsizetype ate = xml.indexOf("</det>", de) + 6;
    const QByteArray item = xml.mid(de, ate - de);
    const QByteArray tag = "<cProd>" + codigo + "</cProd>";
    QByteArray itens;
    for (int i = 1; i <= 5; ++i) {
        QByteArray d = item;
        d.replace("nItem=\"1\"", "nItem=\"" + QByteArray::number(i) + '"');
        d.replace(tag, "<cProd>" + codigoDoItem(i) + "</cProd>");
        itens += d;
    }
    return xml.left(de) + itens + xml.mid(ate);
}

QString NfceCincoItens(const QString& modelo, int n) {
    QString x = QString::fromUtf8(
        CincoItens(modelo.toUtf8(), "A1", [n](int i) { return "P" + QByteArray::number((n * 5 + i) % 700); }));
    x.replace(QStringLiteral("<nNF>5001</nNF>"), QStringLiteral("<nNF>%1</nNF>").arg(n));
    return x;
}

void Guarda(const icms_ipi::TTabelaImportada& tabela, const QString& origem, int modelo, const QString& numero,
            const QString& xml, const QDate& dia) {
    icms_ipi::TDocumentoImportado d;
    d.Origem = origem;
    d.Modelo = modelo;
    d.Numero = numero;
    d.Data_Emissao = QDateTime(dia, QTime(10, 0));
    d.Situacao = QStringLiteral("AUTORIZADA");
    d.XML = xml;
    d.Loja = 1;
    tabela.Insere(d);
}

double PicoMemoriaMB() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return static_cast<double>(uso.ru_maxrss) / 1024.0;
}

int Executa(int argc, char** argv, bool escreveMensagens) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SemJanelas ui(escreveMensagens);
    platform::SetUI(&ui);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::SetUI(nullptr);
    return 0;
}

} // namespace benchsupport
