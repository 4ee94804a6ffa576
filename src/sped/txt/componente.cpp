/*
 * Spreads one set of settings and period dates over the internal engine and the block objects, and
 * carries an output file from its start checks to its final name. IniciaArquivo points every block
 * at one shared temporary file, and GravaArquivo runs the writing step it is given and resets the
 * component on success and failure alike. FechaEscrita must have flushed the blocks before
 * ConcluiArquivo renames the file, since lines still in a buffer are not in it. FInicializado
 * links these steps: it turns true only at the end of a start and decides whether a temporary file
 * is deleted.
 */
#include "componente.h"

#include "platform/errors.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <filesystem>
#include <system_error>
#include <utility>

namespace sped {

TComponenteSPED::TComponenteSPED(TOpcoes AOpcoes) : FOpcoes(AOpcoes) {
    FTXT.SetLinhasBuffer(1000);
}

TComponenteSPED::~TComponenteSPED() {
    // LimpaRegistros cannot run here: it is virtual and the derived part is already gone. Deleting
    // the file needs only FTXT, which still exists.
    if (FInicializado)
        DescartaParcial();
}

// --- settings ---

void TComponenteSPED::SetPath(const QString& AValue) {
    const QString v = AValue.trimmed();
    // An empty value gets no slash, since "/" would name the root folder and pass the empty-path
    // check in IniciaArquivo.
    FPath = (v.isEmpty() || v.endsWith(QLatin1Char('/'))) ? v : v + QLatin1Char('/');
}

void TComponenteSPED::SetArquivo(const QString& AValue) {
    if (AValue == FArquivo)
        return;
    // "/dados/efd.txt" gives the name "efd.txt" and the path "/dados/". Without a slash barra is
    // -1, so the whole text is the name and the path stays as it was.
    const qsizetype barra = AValue.lastIndexOf(QLatin1Char('/'));
    FArquivo = AValue.mid(barra + 1);
    if (barra >= 0)
        SetPath(AValue.left(barra + 1));
}

void TComponenteSPED::SetDelimitador(const QString& AValue) {
    FDelimitador = AValue;
    FTXT.SetDelimitador(AValue);
    ParaCadaBloco([&](TBlocoSPED* b) { b->SetDelimitador(AValue); });
}

void TComponenteSPED::SetReplaceDelimitador(bool AValue) {
    FReplaceDelimitador = AValue;
    FTXT.SetReplaceDelimitador(AValue);
    ParaCadaBloco([&](TBlocoSPED* b) { b->SetReplaceDelimitador(AValue); });
}

void TComponenteSPED::SetTrimString(bool AValue) {
    FTrimString = AValue;
    FTXT.SetTrimString(AValue);
    ParaCadaBloco([&](TBlocoSPED* b) { b->SetTrimString(AValue); });
}

void TComponenteSPED::SetCurMascara(const QString& AValue) {
    FCurMascara = AValue;
    FTXT.SetCurMascara(AValue);
    ParaCadaBloco([&](TBlocoSPED* b) { b->SetCurMascara(AValue); });
}

void TComponenteSPED::SetOnError(TErrorEvent AValue) {
    FOnError = AValue;
    if (FOpcoes.MotorComGancho)
        FTXT.SetOnError(AValue);
    ParaCadaBloco([&](TBlocoSPED* b) { b->SetOnError(AValue); });
}

void TComponenteSPED::SetDT_INI(platform::TDateTime AValue) {
    FDT_INI = AValue;
    ParaCadaBloco([&](TBlocoSPED* b) { b->SetDT_INI(AValue); });
}

void TComponenteSPED::SetDT_FIN(platform::TDateTime AValue) {
    FDT_FIN = AValue;
    ParaCadaBloco([&](TBlocoSPED* b) { b->SetDT_FIN(AValue); });
}

// Built on the name FTXT received at the start, so changing FPath or FArquivo later does not move
// it. It lies beside the final file, which keeps the rename within one folder.
QString TComponenteSPED::ArquivoTemporario() const {
    return FTXT.NomeArquivo() + QStringLiteral(".parcial");
}

// --- the file ---

void TComponenteSPED::IniciaArquivo() {
    if (FInicializado)
        return;
    if (FDT_INI == 0)
        Falha(QStringLiteral("Informe a data inicial das informações contidas no arquivo!"));
    if (FDT_FIN == 0)
        Falha(QStringLiteral("Informe a data final das informações contidas no arquivo!"));
    if (FArquivo.trimmed().isEmpty() || FPath.trimmed().isEmpty())
        Falha(QStringLiteral("Caminho ou nome do arquivo não informado!"));

    FTXT.SetNomeArquivo(FPath + FArquivo);
    // The file of an earlier generation stays until the new one is complete
    // and takes its name in one step.
    FTXT.Conteudo().clear();
    // Needs the name set above. A leftover of an interrupted run goes first, so that its lines
    // cannot end up in the new file.
    QFile::remove(ArquivoTemporario());
    const QString temporario = ArquivoTemporario();
    ParaCadaBloco([&](TBlocoSPED* b) {
        b->SetNomeArquivo(temporario);
        b->SetLinhasBuffer(FTXT.LinhasBuffer());
        b->SetGravado(false);
        b->Conteudo().clear();
    });

    ChecagensIniciais();

    ParaCadaBloco([](TBlocoSPED* b) { b->QtdLinhas() = 0; });
    Total9999().QTD_LIN = 0;
    Lista9900().Clear();
    // Set last: an exception in any step above leaves the file not started, and the next call runs
    // the whole start again.
    FInicializado = true;
}

void TComponenteSPED::ChecagensIniciais() {
    const QDate ini = platform::QDateFromDateTime(FDT_INI);
    const QDate fin = platform::QDateFromDateTime(FDT_FIN);
    FTXT.Check(ini.day() == 1,
               QStringLiteral("CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia do mês informado!"));
    FTXT.Check(FDT_INI <= FDT_FIN, QStringLiteral("CHECAGEM INICIAL: A data final deve se maior que a data inicial!"));
    if (FOpcoes.ChecaDataAtual) {
        const QDate hoje = QDate::currentDate();
        FTXT.Check(fin <= hoje,
                   QStringLiteral("CHECAGEM INICIAL: A data final \"%1\" não pode ser superior a data atual \"%2\"!"),
                   QLocale().toString(fin, QLocale::ShortFormat), QLocale().toString(hoje, QLocale::ShortFormat));
    }
    // Leap years count: 28 February 2024 fails and 29 February passes. The month is not compared
    // with the start date's, so 1 January to 31 March passes too.
    FTXT.Check(fin.day() == fin.daysInMonth(),
               QStringLiteral("CHECAGEM INICIAL: A data final deve corresponder ao último dia do mês informado!"));
}

void TComponenteSPED::GravaArquivo(const std::function<void()>& AEscreve) {
    try {
        AEscreve();
    } catch (...) {
        Encerra(true);
        throw;
    }
    Encerra(false);
}

void TComponenteSPED::Encerra(bool AFalhou) {
    // Tested before the flag is cleared below; a failure ahead of the start has no temporary file
    // of its own to drop.
    if (AFalhou && FInicializado)
        DescartaParcial();
    LimpaRegistros();
    FTXT.Conteudo().clear();
    FInicializado = false;
}

void TComponenteSPED::DescartaParcial() {
    QFile::remove(ArquivoTemporario());
}

void TComponenteSPED::FechaEscrita(TBlocoSPED* ABloco, bool AGravado) {
    if (!std::as_const(*ABloco).Conteudo().isEmpty())
        ABloco->WriteBuffer();
    ABloco->Conteudo().clear();
    ABloco->SetGravado(AGravado);
}

void TComponenteSPED::Entrada(const QString& AReg, int AQtd) {
    TRegistro9900* r = Lista9900().New();
    r->REG_BLC = AReg;
    r->QTD_REG_BLC = AQtd;
}

void TComponenteSPED::EntradasAbertura(const TBlocoSPED& ABloco, const QString& AReg) {
    Entrada(AReg, 1);
    TEntradasBloco9 entradas;
    ABloco.EntradasBloco9(entradas);
    for (const TEntradaBloco9& e : entradas)
        Entrada(e.REG_BLC, e.QTD_REG_BLC);
}

void TComponenteSPED::EntradasControle() {
    // Counted before the three entries are added: with 40 in the list, "9900" reports 43. An entry
    // added after this method would make that number too low.
    int qtd = Lista9900().Count();
    Soma(qtd, 3); // this entry and those of 9990 and 9999
    Entrada(QStringLiteral("9900"), qtd);
    Entrada(QStringLiteral("9990"), 1);
    Entrada(QStringLiteral("9999"), 1);
}

void TComponenteSPED::TotalizaLinhas() {
    int total = 0;
    ParaCadaBloco([&](TBlocoSPED* b) { Soma(total, b->QtdLinhas()); });
    Total9999().QTD_LIN = total;
}

void TComponenteSPED::ConcluiArquivo() {
    const QString final = FTXT.NomeArquivo();
    std::error_code erro;
    // std::filesystem::rename replaces an existing target, which QFile::rename refuses to do. The
    // error_code form reports failure without throwing, so that the caller gets EFileError
    // instead.
    std::filesystem::rename(QFileInfo(ArquivoTemporario()).filesystemFilePath(), QFileInfo(final).filesystemFilePath(),
                            erro);
    if (erro)
        throw platform::EFileError(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(final));
}

} // namespace sped
