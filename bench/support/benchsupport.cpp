#include "benchsupport.h"
#include "fluxo_libxml2.h"

#include "imports/arquivoxml.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <algorithm>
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

void Guarda(const importacao::TTabelaImportada& tabela, const QString& origem, int modelo, const QString& numero,
            const QString& xml, const QDate& dia) {
    importacao::TDocumentoImportado d;
    d.Origem = origem;
    d.Modelo = modelo;
    d.Numero = numero;
    d.Data_Emissao = QDateTime(dia, QTime(10, 0));
    d.Situacao = QStringLiteral("AUTORIZADA");
    d.XML = xml;
    d.Loja = 1;
    tabela.Insere(d);
}

int LeMesEmFluxo(const QSqlDatabase& db, const QDate& inicio, const QDate& fim, int loja) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT XML FROM sped_nfe_nfce_nfse_importada WHERE CAST(Data_Emissao AS DATE) "
                                  "BETWEEN CAST(:INI AS DATE) AND CAST(:FIM AS DATE) AND Loja = :LOJA ORDER BY ID")))
        return -1;
    q.bindValue(QStringLiteral(":INI"), inicio.toString(QStringLiteral("yyyy-MM-dd")));
    q.bindValue(QStringLiteral(":FIM"), fim.toString(QStringLiteral("yyyy-MM-dd")));
    q.bindValue(QStringLiteral(":LOJA"), loja);
    if (!q.exec())
        return -1;
    int lidos = 0;
    while (q.next()) {
        const QVariant v = q.value(0);
        const QByteArray xml = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
        if (bench::LeFluxoLibxml2(xml.constData(), static_cast<int>(xml.size())) > 0)
            ++lidos;
    }
    return lidos;
}

int PisoImportacao(const QSqlDatabase& db, const QString& pasta, const QString& origem, int modelo) {
    const QDir dir(pasta);
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("INSERT INTO sped_nfe_nfce_nfse_importada (Origem, Modelo, Numero, Data_Emissao, "
                                  "Valor, Situacao, XML, CNPJ_CPF, Razao_Social, Loja) VALUES (:ORIGEM, :MODELO, "
                                  ":NUMERO, :DATA_EMISSAO, :VALOR, :SITUACAO, :XML, :CNPJ_CPF, :RAZAO_SOCIAL, :LOJA)")))
        return -1;
    int gravados = 0;
    for (const QString& nome : importacao::ArquivosXml(pasta)) {
        QFile f(dir.filePath(nome));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray dados = f.readAll();
        if (bench::LeFluxoLibxml2(dados.constData(), static_cast<int>(dados.size())) == 0)
            return -1;
        q.bindValue(QStringLiteral(":ORIGEM"), origem);
        q.bindValue(QStringLiteral(":MODELO"), modelo);
        q.bindValue(QStringLiteral(":NUMERO"), QString::number(gravados + 1));
        q.bindValue(QStringLiteral(":DATA_EMISSAO"), QDateTime(QDate(2024, 1, 10), QTime(10, 0)));
        q.bindValue(QStringLiteral(":VALOR"), 49.9);
        q.bindValue(QStringLiteral(":SITUACAO"), QStringLiteral("AUTORIZADA"));
        q.bindValue(QStringLiteral(":XML"), QString::fromUtf8(dados));
        q.bindValue(QStringLiteral(":CNPJ_CPF"), QStringLiteral("11222333000181"));
        q.bindValue(QStringLiteral(":RAZAO_SOCIAL"), QStringLiteral("LOJA MODELO LTDA"));
        q.bindValue(QStringLiteral(":LOJA"), 1);
        if (!q.exec())
            return -1;
        ++gravados;
    }
    return gravados;
}

int VariavelInteira(const char* nome, int padrao) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(nome, &ok);
    return ok && n > 0 ? n : padrao;
}

namespace {

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

} // namespace

void RelataContraOPiso(benchmark::State& state, const std::string& nome, const std::string& unidade,
                       const std::vector<double>& medidas, const std::vector<double>& pisos) {
    if (medidas.empty() || pisos.empty())
        return;
    const double minimo = *std::min_element(medidas.begin(), medidas.end());
    const double minimoPiso = *std::min_element(pisos.begin(), pisos.end());
    const double med = mediana(medidas);
    const double medPiso = mediana(pisos);
    state.counters[nome + "_min_" + unidade] = minimo;
    state.counters[nome + "_med_" + unidade] = med;
    state.counters["piso_min_" + unidade] = minimoPiso;
    state.counters["piso_med_" + unidade] = medPiso;
    state.counters["razao_min"] = minimo / minimoPiso;
    state.counters["razao_med"] = med / medPiso;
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
