// Code conversions of the NFS-e model on the reading road.

#include "nfse/nfse_conversao.h"

#include "nfse/servicos.h"
#include "platform/enumerado.h"
#include "platform/programfolder.h"
#include "platform/strings.h"
#include "platform/win1252.h"

#include <QDate>
#include <QFile>
#include <QStringList>

#include <cmath>
#include <iterator>

namespace nfse {

using platform::TCodigoMembro;

namespace {

// The list macro is expanded with a stringizing NFSE_NOME, so each entry becomes its own member
// name as text. StrToProvedor casts the index found here to TnfseProvedor, so positions must equal
// the enumerator values.
constexpr const char* kNomesProvedores[] = {
#define NFSE_NOME(m) #m,
    NFSE_PROVEDORES(NFSE_NOME)
#undef NFSE_NOME
};
// Adding or removing a provider stops the build until this count is updated. It checks the number
// of names, not their order.
static_assert(std::size(kNomesProvedores) == 128);

using V = TVersaoNFSe;
constexpr TCodigoMembro<V> kVersoes[] = {
    {"1.00", V::ve100}, {"1.01", V::ve101}, {"1.02", V::ve102}, {"1.03", V::ve103}, {"2.00", V::ve200},
    {"2.01", V::ve201}, {"2.02", V::ve202}, {"2.03", V::ve203}, {"2.04", V::ve204},
};

constexpr TCodigoMembro<TStatusRPS> kStatusRPS[] = {
    {"1", TStatusRPS::srNormal},
    {"2", TStatusRPS::srCancelado},
};

// "1" and "2" match kStatusRPS, but "3" (substituted) exists only for the NFS-e.
constexpr TCodigoMembro<TStatusNFSe> kStatusNFSe[] = {
    {"1", TStatusNFSe::snNormal},
    {"2", TStatusNFSe::snCancelado},
    {"3", TStatusNFSe::snSubstituido},
};

// One list entry c yields both the code text and the member no##c: an entry 101 would become
// {"101", no101}.
constexpr TCodigoMembro<TnfseNaturezaOperacao> kNaturezas[] = {
#define NFSE_PAR(c) {#c, TnfseNaturezaOperacao::no##c},
    NFSE_NATUREZAS(NFSE_PAR)
#undef NFSE_PAR
};
static_assert(std::size(kNaturezas) == 99);

// Pads on the left and then keeps the leftmost characters, so the result has exactly largura of
// them: "7" with 2 gives "07", and "123" with 2 gives "12".
QString zerosAEsquerda(const QString& s, int largura) {
    return s.rightJustified(largura, QLatin1Char('0')).left(largura);
}

} // namespace

// An unknown name and the text "Nenhum" both give proNenhum, so the caller cannot tell them apart.
TnfseProvedor StrToProvedor(const QString& s) {
    const QString nome = QStringLiteral("pro") + s;
    for (std::size_t i = 0; i < std::size(kNomesProvedores); ++i)
        if (nome.compare(QLatin1String(kNomesProvedores[i]), Qt::CaseInsensitive) == 0)
            return static_cast<TnfseProvedor>(i);
    return TnfseProvedor::proNenhum;
}

TVersaoNFSe StrToVersaoNFSe(bool& ok, const QString& s) {
    return platform::StrToEnumerado<V>(ok, s, kVersoes);
}
QString VersaoNFSeToStr(TVersaoNFSe t) {
    return platform::EnumeradoToStr<V>(t, kVersoes);
}

TStatusRPS StrToStatusRPS(bool& ok, const QString& s) {
    return platform::StrToEnumerado<TStatusRPS>(ok, s, kStatusRPS);
}
QString StatusRPSToStr(TStatusRPS t) {
    return platform::EnumeradoToStr<TStatusRPS>(t, kStatusRPS);
}

TStatusNFSe StrToStatusNFSe(bool& ok, const QString& s) {
    return platform::StrToEnumerado<TStatusNFSe>(ok, s, kStatusNFSe);
}

TnfseNaturezaOperacao StrToNaturezaOperacao(bool& ok, const QString& s) {
    return platform::StrToEnumerado<TnfseNaturezaOperacao>(ok, s, kNaturezas);
}
QString NaturezaOperacaoToStr(TnfseNaturezaOperacao t) {
    return platform::EnumeradoToStr<TnfseNaturezaOperacao>(t, kNaturezas);
}

QString CodItemServToDesc(const QString& s) {
    bool ok = false;
    // The whole trimmed text must be an integer: " 0107 " gives key 107, group 1 item 7. Otherwise
    // key 0 is looked up.
    const int chave = platform::Trim(s).toInt(&ok);
    return DescricaoItemServico(ok ? chave : 0);
}

QString ObterDescricaoServico(const QString& cCodigo) {
    // An empty code would be found at position 0 of every line, and the first non-blank line would
    // come back as the description.
    if (cCodigo.isEmpty())
        return {};
    QFile arquivo(platform::ProgramPath(QStringLiteral("TabServicos.txt")));
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    const QString texto = platform::fromWin1252(arquivo.readAll());
    QString resultado;
    for (const QString& bruta : texto.split(QLatin1Char('\n'))) {
        QString linha = bruta;
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        const qsizetype p = linha.indexOf(cCodigo);
        if (p < 0)
            continue;
        // Only the occurrence found is cut out. A line holding nothing but the code leaves an
        // empty text, and the search goes on.
        resultado = platform::Trim(linha.remove(p, cCodigo.size()));
        if (!resultado.isEmpty())
            break;
    }
    return resultado;
}

QString GerarNomeNFSe(int AUF, platform::TDateTime ADataEmissao, const QString& ACNPJ, qint64 ANumero, int AModelo) {
    // Day 0 of a TDateTime is 1899-12-30 and floor drops the time of day: 45292.75 becomes
    // 2024-01-01, written "2401".
    const QDate emissao = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(ADataEmissao)));
    const QString anoMes = emissao.toString(QStringLiteral("yyMM"));
    return zerosAEsquerda(QString::number(AUF), 2) + anoMes + ACNPJ + zerosAEsquerda(QString::number(AModelo), 2) +
           zerosAEsquerda(QString::number(ANumero), 15);
}

} // namespace nfse
