#include "spedfiscal.h"

#include "platform/datetime.h"
#include "platform/errors.h"
#include "platform/programfolder.h"

#include <QDate>
#include <QFile>

namespace efd {

namespace {

const QString& CampoVazio() {
    static const QString msg = QStringLiteral("Campo não pode ser vazio!");
    return msg;
}

} // namespace

TSPEDFiscal::TSPEDFiscal() {
    FTXT.SetLinhasBuffer(1000);
    FBloco_0 = std::make_unique<TBloco_0>();
    FBloco_1 = std::make_unique<TBloco_1>();
    FBloco_B = std::make_unique<TBloco_B>();
    FBloco_C = std::make_unique<TBloco_C>(this);
    FBloco_D = std::make_unique<TBloco_D>();
    FBloco_E = std::make_unique<TBloco_E>();
    FBloco_G = std::make_unique<TBloco_G>();
    FBloco_H = std::make_unique<TBloco_H>();
    FBloco_K = std::make_unique<TBloco_K>();
    FBloco_9 = std::make_unique<TBloco_9>();
    for (TBlocoEFD* b :
         std::initializer_list<TBlocoEFD*>{FBloco_1.get(), FBloco_B.get(), FBloco_C.get(), FBloco_D.get(),
                                           FBloco_E.get(), FBloco_G.get(), FBloco_H.get(), FBloco_K.get()})
        b->SetBloco_0(FBloco_0.get());
    FBloco_9->SetBloco_0(FBloco_0.get());

    SetPath(platform::ProgramFolder());
    SetDelimitador(QStringLiteral("|"));
    // A "|" inside a value is dropped so that it never splits a field.
    SetReplaceDelimitador(true);
    SetCurMascara(QStringLiteral("#0.00"));
    SetTrimString(true);

    FEventsBloco_0 = std::make_unique<TEventsBloco_0>(this);
    FEventsBloco_B = std::make_unique<TEventsBloco_B>(this);
    FEventsBloco_C = std::make_unique<TEventsBloco_C>(this);
    FChecksBloco_C = std::make_unique<TChecksBloco_C>(this);
    FEventsBloco_D = std::make_unique<TEventsBloco_D>(this);
    FEventsBloco_E = std::make_unique<TEventsBloco_E>(this);
}

TSPEDFiscal::~TSPEDFiscal() {
    if (FInicializado)
        DescartaParcial();
}

// Blocks in file order.
template <typename F> void TSPEDFiscal::ParaCadaBloco(F AFuncao) {
    for (TBlocoEFD* b : std::initializer_list<TBlocoEFD*>{
             FBloco_0.get(), FBloco_B.get(), FBloco_C.get(), FBloco_D.get(), FBloco_E.get(), FBloco_G.get(),
             FBloco_H.get(), FBloco_K.get(), FBloco_1.get(), FBloco_9.get()})
        AFuncao(b);
}

// --- settings ---

void TSPEDFiscal::SetPath(const QString& AValue) {
    if (AValue.isEmpty())
        throw ESPEDFiscalException(CampoVazio());
    FPath = AValue.endsWith(QLatin1Char('/')) ? AValue : AValue + QLatin1Char('/');
}

void TSPEDFiscal::SetArquivo(const QString& AValue) {
    if (AValue == FArquivo)
        return;
    const qsizetype barra = AValue.lastIndexOf(QLatin1Char('/'));
    FArquivo = AValue.mid(barra + 1);
    if (barra >= 0)
        SetPath(AValue.left(barra + 1));
}

void TSPEDFiscal::SetDelimitador(const QString& AValue) {
    if (AValue.isEmpty())
        throw ESPEDFiscalException(CampoVazio());
    FDelimitador = AValue;
    FTXT.SetDelimitador(AValue);
    ParaCadaBloco([&](TBlocoEFD* b) { b->SetDelimitador(AValue); });
}

void TSPEDFiscal::SetReplaceDelimitador(bool AValue) {
    FReplaceDelimitador = AValue;
    FTXT.SetReplaceDelimitador(AValue);
    ParaCadaBloco([&](TBlocoEFD* b) { b->SetReplaceDelimitador(AValue); });
}

void TSPEDFiscal::SetTrimString(bool AValue) {
    FTrimString = AValue;
    FTXT.SetTrimString(AValue);
    ParaCadaBloco([&](TBlocoEFD* b) { b->SetTrimString(AValue); });
}

void TSPEDFiscal::SetCurMascara(const QString& AValue) {
    if (AValue.isEmpty())
        throw ESPEDFiscalException(QStringLiteral("Campo não pode ser vazio! Para deixar sem mascara digite #"));
    FCurMascara = AValue;
    FTXT.SetCurMascara(AValue);
    ParaCadaBloco([&](TBlocoEFD* b) { b->SetCurMascara(AValue); });
}

void TSPEDFiscal::SetOnError(sped::TErrorEvent AValue) {
    FOnError = AValue;
    FTXT.SetOnError(AValue);
    ParaCadaBloco([&](TBlocoEFD* b) { b->SetOnError(AValue); });
}

void TSPEDFiscal::SetDT_INI(platform::TDateTime AValue) {
    FDT_INI = AValue;
    ParaCadaBloco([&](TBlocoEFD* b) { b->SetDT_INI(AValue); });
    FBloco_0->Registro0000()->DT_INI = AValue;
}

void TSPEDFiscal::SetDT_FIN(platform::TDateTime AValue) {
    FDT_FIN = AValue;
    ParaCadaBloco([&](TBlocoEFD* b) { b->SetDT_FIN(AValue); });
    FBloco_0->Registro0000()->DT_FIN = AValue;
}

QString TSPEDFiscal::ArquivoTemporario() const {
    return FTXT.NomeArquivo() + QStringLiteral(".parcial");
}

// --- generation ---

void TSPEDFiscal::IniciaGeracao() {
    if (FInicializado)
        return;
    if (FDT_INI == 0)
        throw ESPEDFiscalException(QStringLiteral("Informe a data inicial das informações contidas no arquivo!"));
    if (FDT_FIN == 0)
        throw ESPEDFiscalException(QStringLiteral("Informe a data final das informações contidas no arquivo!"));
    if (FArquivo.trimmed().isEmpty() || FPath.trimmed().isEmpty())
        throw ESPEDFiscalException(QStringLiteral("Caminho ou nome do arquivo não informado!"));

    FTXT.SetNomeArquivo(FPath + FArquivo);
    // The file of an earlier generation stays until the new one is complete
    // and takes its name.
    FTXT.Conteudo().clear();
    QFile::remove(ArquivoTemporario());
    const QString temporario = ArquivoTemporario();
    ParaCadaBloco([&](TBlocoEFD* b) {
        b->SetNomeArquivo(temporario);
        b->SetLinhasBuffer(FTXT.LinhasBuffer());
        b->SetGravado(false);
        b->Conteudo().clear();
    });

    const QDate ini = platform::QDateFromDateTime(FDT_INI);
    const QDate fin = platform::QDateFromDateTime(FDT_FIN);
    FTXT.Check(ini.day() == 1, QStringLiteral("CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia "
                                                  "do mês informado!"));
    FTXT.Check(FDT_INI <= FDT_FIN,
                   QStringLiteral("CHECAGEM INICIAL: A data final deve se maior que a data inicial!"));
    FTXT.Check(fin.day() == fin.daysInMonth(), QStringLiteral("CHECAGEM INICIAL: A data final deve corresponder ao "
                                                                  "último dia do mês informado!"));

    ParaCadaBloco([](TBlocoEFD* b) { b->QtdLinhas() = 0; });
    FBloco_9->Registro9999()->QTD_LIN = 0;
    FBloco_9->Registro9900()->Clear();
    FInicializado = true;
}

void TSPEDFiscal::SaveFileTXT() {
    try {
        IniciaGeracao();
        WriteBloco_0();
        WriteBloco_B();
        WriteBloco_C(true);
        WriteBloco_D();
        WriteBloco_E();
        WriteBloco_G();
        WriteBloco_H();
        WriteBloco_K();
        WriteBloco_1();
        WriteBloco_9();
    } catch (...) {
        if (FInicializado)
            DescartaParcial();
        LimpaRegistros();
        FTXT.Conteudo().clear();
        FInicializado = false;
        throw;
    }
    LimpaRegistros();
    FTXT.Conteudo().clear();
    FInicializado = false;
}

void TSPEDFiscal::CancelaGeracao() {
    LimpaRegistros();
    if (FInicializado)
        DescartaParcial();
    FInicializado = false;
}

void TSPEDFiscal::LimpaRegistros() {
    for (TBlocoEFD* b : std::initializer_list<TBlocoEFD*>{
             FBloco_0.get(), FBloco_1.get(), FBloco_B.get(), FBloco_C.get(), FBloco_D.get(), FBloco_E.get(),
             FBloco_G.get(), FBloco_H.get(), FBloco_K.get(), FBloco_9.get()})
        b->LimpaRegistros();
}

void TSPEDFiscal::DescartaParcial() {
    QFile::remove(ArquivoTemporario());
}

void TSPEDFiscal::FechaEscrita(TBlocoEFD* ABloco, bool AGravado) {
    if (!ABloco->Conteudo().isEmpty())
        ABloco->WriteBuffer();
    ABloco->Conteudo().clear();
    ABloco->SetGravado(AGravado);
}

void TSPEDFiscal::Entrada(const QString& AReg, int AQtd) {
    TRegistro9900* r = FBloco_9->Registro9900()->New();
    r->REG_BLC = AReg;
    r->QTD_REG_BLC = AQtd;
}

// --- block 0 ---

void TSPEDFiscal::WriteRegistro0000() {
    Entrada(QStringLiteral("0000"), 1);
    FBloco_0->WriteRegistro0000();
}

void TSPEDFiscal::WriteRegistro0001() {
    FBloco_0->WriteRegistro0001();
    Entrada(QStringLiteral("0001"), 1);
    TEntradasBloco9 entradas;
    FBloco_0->EntradasBloco9(entradas);
    for (const TEntradaBloco9& e : entradas)
        Entrada(e.REG_BLC, e.QTD_REG_BLC);
}

void TSPEDFiscal::WriteRegistro0990() {
    Entrada(QStringLiteral("0990"), 1);
    FBloco_0->WriteRegistro0990();
}

void TSPEDFiscal::WriteBloco_0() {
    if (FBloco_0->Gravado())
        return;
    if (!FInicializado)
        throw ESPEDFiscalException(QStringLiteral("Métodos \"IniciaGeracao\" não foi executado"));
    WriteRegistro0000();
    WriteRegistro0001();
    WriteRegistro0990();
    FechaEscrita(FBloco_0.get());
}

// --- blocks B, D, E, G, H, K and 1 ---

template <typename B> void TSPEDFiscal::WriteAberturaEncerramento(B* ABloco, const char* ALetra) {
    const QString letra = QString::fromLatin1(ALetra);
    // X001 and the registers below it.
    if constexpr (std::is_same_v<B, TBloco_B>)
        ABloco->WriteRegistroB001();
    else if constexpr (std::is_same_v<B, TBloco_D>)
        ABloco->WriteRegistroD001();
    else if constexpr (std::is_same_v<B, TBloco_E>)
        ABloco->WriteRegistroE001();
    else if constexpr (std::is_same_v<B, TBloco_G>)
        ABloco->WriteRegistroG001();
    else if constexpr (std::is_same_v<B, TBloco_H>)
        ABloco->WriteRegistroH001();
    else if constexpr (std::is_same_v<B, TBloco_K>)
        ABloco->WriteRegistroK001();
    else
        ABloco->WriteRegistro1001();
    Entrada(letra + QStringLiteral("001"), 1);
    TEntradasBloco9 entradas;
    ABloco->EntradasBloco9(entradas);
    for (const TEntradaBloco9& e : entradas)
        Entrada(e.REG_BLC, e.QTD_REG_BLC);
    // X990.
    Entrada(letra + QStringLiteral("990"), 1);
    if constexpr (std::is_same_v<B, TBloco_B>)
        ABloco->WriteRegistroB990();
    else if constexpr (std::is_same_v<B, TBloco_D>)
        ABloco->WriteRegistroD990();
    else if constexpr (std::is_same_v<B, TBloco_E>)
        ABloco->WriteRegistroE990();
    else if constexpr (std::is_same_v<B, TBloco_G>)
        ABloco->WriteRegistroG990();
    else if constexpr (std::is_same_v<B, TBloco_H>)
        ABloco->WriteRegistroH990();
    else if constexpr (std::is_same_v<B, TBloco_K>)
        ABloco->WriteRegistroK990();
    else
        ABloco->WriteRegistro1990();
}

void TSPEDFiscal::WriteBloco_B() {
    if (FBloco_B->Gravado())
        return;
    if (!FBloco_0->Gravado())
        WriteBloco_0();
    if (FDT_INI >= platform::EncodeDate(2019, 1, 1))
        WriteAberturaEncerramento(FBloco_B.get(), "B");
    FechaEscrita(FBloco_B.get());
}

void TSPEDFiscal::WriteRegistroC001(bool& FechaBloco) {
    FBloco_C->WriteRegistroC001();
    if (FBloco_C->RegistroC001()->IND_MOV == TIndMov::imSemDados)
        FechaBloco = true;
}

void TSPEDFiscal::WriteRegistroC990() {
    Entrada(QStringLiteral("C001"), 1);
    TEntradasBloco9 entradas;
    FBloco_C->EntradasBloco9(entradas);
    for (const TEntradaBloco9& e : entradas)
        Entrada(e.REG_BLC, e.QTD_REG_BLC);
    Entrada(QStringLiteral("C990"), 1);
    FBloco_C->WriteRegistroC990();
}

void TSPEDFiscal::WriteBloco_C(bool FechaBloco) {
    if (FBloco_C->Gravado())
        return;
    if (!FBloco_B->Gravado())
        WriteBloco_B();
    WriteRegistroC001(FechaBloco);
    if (FechaBloco)
        WriteRegistroC990();
    FechaEscrita(FBloco_C.get(), FechaBloco);
}

void TSPEDFiscal::WriteBloco_D() {
    if (FBloco_D->Gravado())
        return;
    if (!FBloco_C->Gravado())
        WriteBloco_C(true);
    WriteAberturaEncerramento(FBloco_D.get(), "D");
    FechaEscrita(FBloco_D.get());
}

void TSPEDFiscal::WriteBloco_E() {
    if (FBloco_E->Gravado())
        return;
    if (!FBloco_D->Gravado())
        WriteBloco_D();
    WriteAberturaEncerramento(FBloco_E.get(), "E");
    FechaEscrita(FBloco_E.get());
}

void TSPEDFiscal::WriteBloco_G() {
    if (FBloco_G->Gravado())
        return;
    if (!FBloco_E->Gravado())
        WriteBloco_E();
    if (FDT_INI >= platform::EncodeDate(2011, 1, 1))
        WriteAberturaEncerramento(FBloco_G.get(), "G");
    FechaEscrita(FBloco_G.get());
}

void TSPEDFiscal::WriteBloco_H() {
    if (FBloco_H->Gravado())
        return;
    if (!FBloco_G->Gravado())
        WriteBloco_G();
    WriteAberturaEncerramento(FBloco_H.get(), "H");
    FechaEscrita(FBloco_H.get());
}

void TSPEDFiscal::WriteBloco_K() {
    if (FBloco_K->Gravado())
        return;
    if (!FBloco_H->Gravado())
        WriteBloco_H();
    if (FDT_INI >= platform::EncodeDate(2016, 1, 1))
        WriteAberturaEncerramento(FBloco_K.get(), "K");
    FechaEscrita(FBloco_K.get());
}

void TSPEDFiscal::WriteBloco_1() {
    if (FBloco_1->Gravado())
        return;
    if (!FBloco_K->Gravado())
        WriteBloco_K();
    WriteAberturaEncerramento(FBloco_1.get(), "1");
    FechaEscrita(FBloco_1.get());
}

// --- block 9 ---

void TSPEDFiscal::WriteRegistro9001() {
    Entrada(QStringLiteral("9001"), 1);
    FBloco_9->WriteRegistro9001();
}

void TSPEDFiscal::WriteRegistro9900() {
    int qtd = FBloco_9->Registro9900()->Count();
    Soma(qtd, 3); // this entry and those of 9990 and 9999
    Entrada(QStringLiteral("9900"), qtd);
    Entrada(QStringLiteral("9990"), 1);
    Entrada(QStringLiteral("9999"), 1);
    FBloco_9->WriteRegistro9900();
}

void TSPEDFiscal::WriteRegistro9990() {
    FBloco_9->WriteRegistro9990();
}

void TSPEDFiscal::WriteRegistro9999() {
    int total = 0;
    for (TBlocoEFD* b : std::initializer_list<TBlocoEFD*>{
             FBloco_0.get(), FBloco_1.get(), FBloco_B.get(), FBloco_C.get(), FBloco_D.get(), FBloco_E.get(),
             FBloco_G.get(), FBloco_K.get(), FBloco_H.get(), FBloco_9.get()})
        Soma(total, b->QtdLinhas());
    FBloco_9->Registro9999()->QTD_LIN = total;
    FBloco_9->WriteRegistro9999();
}

void TSPEDFiscal::WriteBloco_9() {
    if (FBloco_9->Gravado())
        return;
    if (!FBloco_1->Gravado())
        WriteBloco_1();
    WriteRegistro9001();
    WriteRegistro9900();
    WriteRegistro9990();
    WriteRegistro9999();
    FechaEscrita(FBloco_9.get());
    // The file is complete: it takes its final name.
    const QString final = FTXT.NomeArquivo();
    QFile::remove(final);
    if (!QFile::rename(ArquivoTemporario(), final))
        throw platform::EFileError(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(final));
}

} // namespace efd
