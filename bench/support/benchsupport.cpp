#include "benchsupport.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/resource.h>

namespace benchsupport {

platform::UserInterface::Answer SemJanelas::messageBox(const QString& texto, const QString&, Icon, Buttons) {
    showMessage(texto);
    return Answer::Ok;
}

void SemJanelas::showMessage(const QString& texto) {
    std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
}

QString LeArquivo(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QString NfceCincoItens(const QString& modelo, int n) {
    QString x = modelo;
    static const QRegularExpression det(QStringLiteral("<det nItem=\"1\">.*</det>"));
    const QString item = det.match(x).captured(0);
    QString itens;
    for (int i = 1; i <= 5; ++i) {
        QString d = item;
        d.replace(QStringLiteral("nItem=\"1\""), QStringLiteral("nItem=\"%1\"").arg(i));
        d.replace(QStringLiteral("<cProd>A1</cProd>"), QStringLiteral("<cProd>P%1</cProd>").arg((n * 5 + i) % 700));
        itens += d;
    }
    x.replace(item, itens);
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

int Executa(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SemJanelas ui;
    platform::SetUI(&ui);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::SetUI(nullptr);
    return 0;
}

} // namespace benchsupport
