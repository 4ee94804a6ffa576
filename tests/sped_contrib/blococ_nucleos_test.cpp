// Block C's goods documents and consolidated groups, and block A's service
// invoices, when a store has many: each list is formatted on the process's
// cores, and the file, its counts and a failure come out as when the calling
// thread, alone on one core, writes it.

#include "preenche_ac_test.h"
#include "support/umnucleo.h"
#include "support/verificador.h"

#include <QThread>
#include <optional>
#include <vector>

using namespace contribtest;

namespace {

using UmNucleo = testsupport::TUmNucleo;

// The access key of a document of March 2022 (check digit by modulo 11).
QString Chave(const QString& ACnpj, const QString& AModelo, int ANumero) {
    QString chave = QStringLiteral("172203") + ACnpj + AModelo + QStringLiteral("001") +
                    QStringLiteral("%1").arg(ANumero, 9, 10, QLatin1Char('0')) + QStringLiteral("1") +
                    QStringLiteral("%1").arg(ANumero, 8, 10, QLatin1Char('0'));
    int soma = 0;
    for (int i = 0, peso = 2; i < chave.size(); ++i, peso = peso == 9 ? 2 : peso + 1)
        soma += chave.at(chave.size() - 1 - i).digitValue() * peso;
    const int resto = soma % 11;
    return chave + QString::number(resto < 2 ? 0 : 11 - resto);
}

// The children the fixture gave a document.
struct Filhos {
    int c110 = 0, c111 = 0, c120 = 0, c170 = 0, c175 = 0;
    int Linhas() const { return 1 + c110 + c111 + c120 + c170 + c175; }
};

// The children of the documents before ADocumento, and their lines.
Filhos Antes(const std::vector<Filhos>& ADocumentos, int ADocumento, int* ALinhas = nullptr) {
    Filhos f;
    int linhas = 0;
    for (int n = 0; n < ADocumento; ++n) {
        const Filhos& d = ADocumentos[n];
        f.c110 += d.c110, f.c111 += d.c111, f.c120 += d.c120, f.c170 += d.c170, f.c175 += d.c175;
        linhas += d.Linhas();
    }
    if (ALinhas)
        *ALinhas = linhas;
    return f;
}

// ADocumentos goods documents, two by two in one situation after the other
// of eight (the cancelled, cancelled late, denied and voided ones with no
// children): the
// even ones received with one to three items, C110 every fifth, C111 every
// sixth and C120 every tenth; the odd ones sold with one or two items. The
// first item of each document in AFalhas holds a base that is no number.
std::vector<Filhos> PreencheDocumentos(TBloco_C* b, int ADocumentos, const QList<int>& AFalhas = {}) {
    static const TCodSit situacoes[] = {TCodSit::sdfRegular,      TCodSit::sdfCancelado,    TCodSit::sdfRegular,
                                        TCodSit::sdfExtCancelado, TCodSit::sdfComplementar, TCodSit::sdfDenegado,
                                        TCodSit::sdfRegular,      TCodSit::sdfInutilizado};
    std::vector<Filhos> documentos;
    for (int n = 0; n < ADocumentos; ++n) {
        const bool recebida = n % 2 == 0;
        const TCodSit situacao = situacoes[n / 2 % 8];
        const bool anulada = situacao == TCodSit::sdfCancelado || situacao == TCodSit::sdfExtCancelado ||
                             situacao == TCodSit::sdfDenegado || situacao == TCodSit::sdfInutilizado;
        TRegistroC100* r = b->RegistroC100New();
        r->IND_OPER = recebida ? TIndTipoOper::tpEntradaAquisicao : TIndTipoOper::tpSaidaPrestacao;
        r->IND_EMIT = recebida ? TEmitente::edTerceiros : TEmitente::edEmissaoPropria;
        r->COD_PART = QStringLiteral("F100");
        r->COD_MOD = recebida ? QStringLiteral("55") : QStringLiteral("65");
        r->COD_SIT = situacao;
        r->SER = QStringLiteral("1");
        r->NUM_DOC = QString::number(1000 + n);
        r->CHV_NFE =
            Chave(recebida ? QStringLiteral("11444777000161") : QStringLiteral("11222333000181"), r->COD_MOD, 1000 + n);
        r->DT_DOC = EncodeDate(2022, 3, 1 + n % 28);
        r->DT_E_S = r->DT_DOC;
        r->VL_DOC = Currency::fromRaw(1234567 + 10001 * n);
        r->IND_PGTO = n % 3 == 0 ? TIndPgto::tpPrazo : TIndPgto::tpVista;
        r->VL_DESC = Currency::fromRaw(100 * (n % 7));
        r->VL_MERC = r->VL_DOC;
        r->IND_FRT = TIndFrt::tfSemCobrancaFrete;
        r->VL_PIS = Currency::fromRaw(16500 + n);
        r->VL_COFINS = Currency::fromRaw(76000 + n);
        Filhos f;
        if (!anulada && recebida) {
            if (n % 5 == 0) {
                TRegistroC110* c110 = b->RegistroC110New();
                c110->COD_INF = QStringLiteral("INF1");
                c110->TXT_COMPL = QStringLiteral("  pedido\t%1 ").arg(n);
                ++f.c110;
            }
            if (n % 6 == 0) {
                b->RegistroC111New()->NUM_PROC = QStringLiteral("PROC%1").arg(n);
                ++f.c111;
            }
            if (n % 10 == 0) {
                TRegistroC120* c120 = b->RegistroC120New();
                c120->NUM_DOC__IMP = QStringLiteral("DI%1").arg(n);
                c120->PIS_IMP = Currency::fromRaw(2000 + n);
                c120->COFINS_IMP = Currency::fromRaw(9000 + n);
                ++f.c120;
            }
            for (int item = 1; item <= 1 + n % 3; ++item, ++f.c170)
                ItemRecebido(b, QByteArray::number(item).constData(), item, QByteArray::number(10 + n).constData(),
                             "1.80", 0.17, 0.76);
            if (AFalhas.contains(n))
                r->RegistroC170.First()->VL_BC_PIS = QStringLiteral("x%1").arg(n);
        } else if (!anulada) {
            for (int item = 1; item <= 1 + n % 2; ++item, ++f.c175)
                ItemVendido(b, "5102", 10.0 + item, 0.17, 0.76);
        }
        documentos.push_back(f);
    }
    return documentos;
}

// The consolidated sales and purchases of AGrupos items: each C180 with a
// C181 and a C185 and every fourth a C188; each C190 with a C191 and a C195,
// every fifth a C198 and every sixth a C199.
struct Agrupados {
    int c188 = 0, c198 = 0, c199 = 0;
};

Agrupados PreencheAgrupados(TBloco_C* b, int AGrupos) {
    Agrupados a;
    for (int n = 0; n < AGrupos; ++n) {
        const Currency valor = Currency::fromRaw(100000 + 37 * n);
        TRegistroC180* vendas = b->RegistroC180New();
        vendas->COD_MOD = QStringLiteral("65");
        vendas->DT_DOC_INI = EncodeDate(2022, 3, 1);
        vendas->DT_DOC_FIN = EncodeDate(2022, 3, 31);
        vendas->COD_ITEM = QStringLiteral("1001_C123");
        vendas->VL_TOT_ITEM = valor;
        TRegistroC181* c181 = b->RegistroC181New();
        c181->CFOP = QStringLiteral("5102");
        c181->VL_ITEM = valor;
        c181->VL_BC_PIS = valor.toDouble();
        c181->ALIQ_PIS = 1.65;
        c181->VL_PIS = 0.17 + n / 100.0;
        TRegistroC185* c185 = b->RegistroC185New();
        c185->CFOP = QStringLiteral("5102");
        c185->VL_ITEM = valor;
        c185->VL_BC_COFINS = valor.toDouble();
        c185->ALIQ_COFINS = 7.6;
        c185->VL_COFINS = 0.76 + n / 100.0;
        if (n % 4 == 0) {
            b->RegistroC188New()->NUM_PROC = QStringLiteral("V%1").arg(n);
            ++a.c188;
        }
        TRegistroC190* compras = b->RegistroC190New();
        compras->COD_MOD = QStringLiteral("55");
        compras->DT_REF_INI = EncodeDate(2022, 3, 1);
        compras->DT_REF_FIN = EncodeDate(2022, 3, 31);
        compras->COD_ITEM = QStringLiteral("1001_C123");
        compras->VL_TOT_ITEM = valor;
        TRegistroC191* c191 = b->RegistroC191New();
        c191->CNPJ_CPF_PART = QStringLiteral("11444777000161");
        c191->CFOP = 1102;
        c191->VL_ITEM = valor;
        c191->VL_BC_PIS = valor.toDouble();
        c191->ALIQ_PIS = 1.65;
        c191->VL_PIS = 0.17;
        TRegistroC195* c195 = b->RegistroC195New();
        c195->CNPJ_CPF_PART = QStringLiteral("11444777000161");
        c195->CFOP = 1102;
        c195->VL_ITEM = valor;
        c195->VL_BC_COFINS = valor.toDouble();
        c195->ALIQ_COFINS = 7.6;
        c195->VL_COFINS = Currency::fromRaw(7600 + n);
        if (n % 5 == 0) {
            b->RegistroC198New()->NUM_PROC = QStringLiteral("C%1").arg(n);
            ++a.c198;
        }
        if (n % 6 == 0) {
            TRegistroC199* c199 = b->RegistroC199New();
            c199->NUM_DOC__IMP = QStringLiteral("DI%1").arg(n);
            c199->VL_PIS_IMP = Currency::fromRaw(2000 + n);
            c199->VL_COFINS_IMP = Currency::fromRaw(9000 + n);
            ++a.c199;
        }
    }
    return a;
}

// ANotas service invoices in block A, one item each, every seventh cancelled
// (its amounts empty fields when zero).
void PreencheServicos(TSPEDPisCofins& ASped, int ANotas) {
    TBloco_A* b = ASped.Bloco_A();
    b->RegistroA001New()->IND_MOV = TIndMov::imComDados;
    b->RegistroA010New()->CNPJ = QStringLiteral("11222333000181");
    for (int n = 0; n < ANotas; ++n) {
        TRegistroA100* nfse = b->RegistroA100New();
        nfse->IND_OPER = TIndOper::itoPrestado;
        nfse->COD_PART = QStringLiteral("F100");
        nfse->COD_SIT = n % 7 == 3 ? TCodSit::sdfCancelado : TCodSit::sdfRegular;
        nfse->SER = QStringLiteral("1");
        nfse->NUM_DOC = QString::number(500 + n);
        nfse->CHV_NFSE = QStringLiteral("NFSE%1").arg(n);
        nfse->DT_DOC = EncodeDate(2022, 3, 1 + n % 28);
        nfse->DT_EXE_SERV = nfse->DT_DOC;
        const double valor = 100.0 + n;
        nfse->VL_DOC = valor;
        nfse->VL_BC_PIS = n % 7 == 3 ? 0.0 : valor;
        nfse->VL_PIS = 0.65;
        nfse->VL_BC_COFINS = valor;
        nfse->VL_COFINS = 3.0;
        TRegistroA170* servico = b->RegistroA170New();
        servico->NUM_ITEM = 1;
        servico->COD_ITEM = QStringLiteral("1001_C123");
        servico->VL_ITEM = valor;
        servico->VL_BC_PIS = valor;
        servico->ALIQ_PIS = 0.65;
        servico->VL_PIS = 0.65;
        servico->VL_BC_COFINS = valor;
        servico->ALIQ_COFINS = 3.0;
        servico->VL_COFINS = 3.0;
    }
}

// Block C with one establishment and the documents of PreencheDocumentos,
// and the consolidated groups of PreencheAgrupados, written by the block
// alone: its lines, its counters from C010 to C199, its line count and the
// message of what the writing raised.
struct Escrita {
    QStringList linhas;
    std::vector<int> contadores;
    int qtdLinhas = 0;
    QString erro;
    std::vector<Filhos> documentos;
    Agrupados agrupados;
};

Escrita EscreveBlocoC(int ADocumentos, const QList<int>& AFalhas, int AAgrupados = 0) {
    Arquivo a(2022, 3);
    TBloco_C* b = a.sped.Bloco_C();
    b->RegistroC001New()->IND_MOV = TIndMov::imComDados;
    b->RegistroC010New()->CNPJ = QStringLiteral("11222333000181");
    Escrita e;
    e.documentos = PreencheDocumentos(b, ADocumentos, AFalhas);
    e.agrupados = PreencheAgrupados(b, AAgrupados);
    e.erro = MensagemDe([&] { b->WriteRegistroC001(); });
    e.linhas = b->Conteudo();
    e.contadores = {b->RegistroC010Count, b->RegistroC100Count, b->RegistroC110Count, b->RegistroC111Count,
                    b->RegistroC120Count, b->RegistroC170Count, b->RegistroC175Count, b->RegistroC180Count,
                    b->RegistroC181Count, b->RegistroC185Count, b->RegistroC188Count, b->RegistroC190Count,
                    b->RegistroC191Count, b->RegistroC195Count, b->RegistroC198Count, b->RegistroC199Count};
    e.qtdLinhas = b->QtdLinhas();
    return e;
}

// The whole file of a store whose block C holds those documents and
// groups, and block A those service invoices, written LinhasBuffer lines at
// a time; checked by the official layouts' checker when AVerifica.
QByteArray EscreveArquivo(int ADocumentos, int AAgrupados, int AServicos, int ALinhasBuffer, bool AVerifica) {
    Arquivo a(2022, 3);
    a.sped.SetLinhasBuffer(ALinhasBuffer);
    PreencheBloco0(a.sped);
    if (AServicos > 0)
        PreencheServicos(a.sped, AServicos);
    TRegistro0450* inf = a.sped.Bloco_0()->Registro0450New();
    inf->COD_INF = QStringLiteral("INF1");
    inf->TXT = QStringLiteral("PEDIDO DO CLIENTE");
    TBloco_C* b = a.sped.Bloco_C();
    b->RegistroC001New()->IND_MOV = TIndMov::imComDados;
    TRegistroC010* c010 = b->RegistroC010New();
    c010->CNPJ = QStringLiteral("11222333000181");
    c010->IND_ESCRI = TIndEscrituracao::IndEscriIndividualizado;
    PreencheDocumentos(b, ADocumentos);
    PreencheAgrupados(b, AAgrupados);
    const QByteArray bytes = a.Grava();
    const testsupport::TVerificador verificador;
    if (AVerifica && verificador.Presente()) {
        int codigo = -1;
        const QString achados = verificador.Verifica(a.Final(), codigo);
        EXPECT_EQ(codigo, 0) << achados.toStdString();
        EXPECT_TRUE(achados.contains(QStringLiteral("spedcheck: 0 errors"))) << achados.toStdString();
    }
    return bytes;
}

} // namespace

TEST(ContribBlocoCNucleos, DocumentosIguaisAosDeUmNucleo) {
    if (QThread::idealThreadCount() < 2)
        GTEST_SKIP() << "o processo tem um núcleo só";
    struct Caso {
        int documentos;
        int agrupados;
        int servicos;
        int linhasBuffer;
    };
    // from lists just above the shortest one formatted on several cores to
    // a file written to disk every few lines
    const Caso casos[] = {{130, 0, 0, 1000}, {641, 129, 200, 1000}, {641, 300, 130, 0}, {1500, 10, 0, 7}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.documentos);
        const bool verifica = c.agrupados == 129;
        const QByteArray arquivo = EscreveArquivo(c.documentos, c.agrupados, c.servicos, c.linhasBuffer, verifica);
        const Escrita e = EscreveBlocoC(c.documentos, {}, c.agrupados);
        QByteArray arquivoUmNucleo;
        Escrita umNucleo;
        {
            const UmNucleo pino;
            EXPECT_EQ(QThread::idealThreadCount(), 1);
            arquivoUmNucleo = EscreveArquivo(c.documentos, c.agrupados, c.servicos, c.linhasBuffer, false);
            umNucleo = EscreveBlocoC(c.documentos, {}, c.agrupados);
        }
        EXPECT_EQ(arquivo, arquivoUmNucleo);
        EXPECT_EQ(e.linhas, umNucleo.linhas);
        EXPECT_EQ(e.contadores, umNucleo.contadores);
        EXPECT_EQ(e.qtdLinhas, umNucleo.qtdLinhas);

        // the counts from the fixture's records
        int linhas = 0;
        const Filhos f = Antes(e.documentos, c.documentos, &linhas);
        const Agrupados& g = e.agrupados;
        const int n = c.agrupados;
        linhas += 3 * n + g.c188 + 3 * n + g.c198 + g.c199;
        EXPECT_EQ(e.erro, QStringLiteral("<nada>"));
        EXPECT_EQ(e.contadores, (std::vector<int>{1, c.documentos, f.c110, f.c111, f.c120, f.c170, f.c175, n, n, n,
                                                  g.c188, n, n, n, g.c198, g.c199}));
        EXPECT_EQ(e.qtdLinhas, 2 + linhas);
        EXPECT_EQ(e.linhas.size(), 2 + linhas);
        const QList<QString> doArquivo = spedtest::Linhas(arquivo);
        const std::pair<const char*, int> registros[] = {{"C100", c.documentos}, {"C110", f.c110}, {"C111", f.c111},
                                                         {"C120", f.c120},       {"C170", f.c170}, {"C175", f.c175}};
        for (const auto& [reg, qtd] : registros)
            EXPECT_TRUE(doArquivo.contains(QStringLiteral("|9900|%1|%2|").arg(QLatin1String(reg)).arg(qtd))) << reg;
        EXPECT_TRUE(doArquivo.contains(QStringLiteral("|C990|%1|").arg(3 + linhas)));
        // A001, A010, each invoice's A100 and A170, A990
        if (c.servicos > 0) {
            EXPECT_TRUE(doArquivo.contains(QStringLiteral("|9900|A100|%1|").arg(c.servicos)));
            EXPECT_TRUE(doArquivo.contains(QStringLiteral("|9900|A170|%1|").arg(c.servicos)));
            EXPECT_TRUE(doArquivo.contains(QStringLiteral("|A990|%1|").arg(3 + 2 * c.servicos)));
        }
    }
}

TEST(ContribBlocoCNucleos, FalhaDoPrimeiroDocumentoNaOrdemDaLista) {
    if (QThread::idealThreadCount() < 2)
        GTEST_SKIP() << "o processo tem um núcleo só";
    struct Caso {
        QList<int> falhas;
        int primeira;
    };
    // in the first run of documents, in two runs with the later one listed
    // first, and in the last document
    const Caso casos[] = {{{4}, 4}, {{500, 300}, 300}, {{640}, 640}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.primeira);
        const Escrita e = EscreveBlocoC(641, c.falhas);
        Escrita umNucleo;
        {
            const UmNucleo pino;
            umNucleo = EscreveBlocoC(641, c.falhas);
        }
        EXPECT_EQ(e.erro, umNucleo.erro);
        EXPECT_EQ(e.linhas, umNucleo.linhas);
        EXPECT_EQ(e.contadores, umNucleo.contadores);
        EXPECT_EQ(e.qtdLinhas, umNucleo.qtdLinhas);

        // C001, C010, the documents before, the failing one's line and its
        // children ahead of its items; its lists written before the items
        // counted, no document and no group after them counted
        const int n = c.primeira;
        int linhas = 0;
        const Filhos f = Antes(e.documentos, n, &linhas);
        const Filhos& d = e.documentos[n];
        EXPECT_EQ(e.erro, QStringLiteral("Não foi possível converter o valor \"x%1\" em número.").arg(n));
        EXPECT_EQ(e.linhas.size(), 2 + linhas + 1 + d.c110 + d.c111 + d.c120);
        EXPECT_EQ(e.qtdLinhas, e.linhas.size());
        EXPECT_EQ(e.contadores, (std::vector<int>{0, 0, f.c110 + d.c110, f.c111 + d.c111, f.c120 + d.c120, f.c170,
                                                  f.c175, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    }
}

// The documents written before a failing one are freed as they are written;
// the failing one and those not yet freed stay in the list, in order (all of
// them on one core).
TEST(ContribBlocoCNucleos, FalhaDeixaNaListaOsDocumentosNaoLiberados) {
    for (const bool umNucleo : {false, true}) {
        SCOPED_TRACE(umNucleo);
        std::optional<UmNucleo> pino;
        if (umNucleo)
            pino.emplace();
        Arquivo a(2022, 3);
        TBloco_C* b = a.sped.Bloco_C();
        b->RegistroC001New()->IND_MOV = TIndMov::imComDados;
        TRegistroC010* c010 = b->RegistroC010New();
        c010->CNPJ = QStringLiteral("11222333000181");
        PreencheDocumentos(b, 641, {300});
        EXPECT_EQ(MensagemDe([&] { b->WriteRegistroC001(); }),
                  QStringLiteral("Não foi possível converter o valor \"x300\" em número."));
        const auto& lista = c010->RegistroC100;
        ASSERT_GT(lista.Count(), 0);
        EXPECT_EQ(lista.Items(0)->NUM_DOC, QStringLiteral("1300"));
        int anterior = 1299;
        for (const auto& r : lista) {
            ASSERT_NE(r, nullptr);
            EXPECT_GT(r->NUM_DOC.toInt(), anterior);
            anterior = r->NUM_DOC.toInt();
        }
        if (umNucleo) {
            EXPECT_EQ(lista.Count(), 641 - 300);
        }
    }
}
