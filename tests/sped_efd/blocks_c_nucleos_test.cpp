// Block C's goods documents when a store has many: their groups are
// formatted on the process's cores, and the lines, the counters, the
// findings, a failure and the file come out as when the calling thread,
// alone on one core, writes them; a veto or a hook of the groups keeps the
// writing on the calling thread.

#include "blocks_arquivo_support_test.h"
#include "testutil.h"

#include "platform/strings.h"
#include "support/umnucleo.h"
#include "support/verificador.h"

#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

using namespace efd;
using blockstest::C;
using platform::EncodeDate;
using UmNucleo = testsupport::TUmNucleo;

namespace {

constexpr auto v017 = TVersaoLeiauteSPEDFiscal::vlVersao116;

// A component of May 2023 of a store of the Federal District, its block C
// opened with data.
struct BlocoC : blockstest::Componente {
    TBloco_C* c;
    BlocoC() : Componente(v017, 2023, 5, QStringLiteral("DF")), c(sped.Bloco_C()) {
        sped.Bloco_0()->Registro0000()->IND_PERFIL = TIndPerfil::pfPerfilA;
        c->RegistroC001New()->IND_MOV = TIndMov::imComDados;
    }
};

// The access key of a document of May 2023 of the Federal District.
QString Chave(const QString& ACnpj, const QString& AModelo, int ANumero) {
    const QString chave = QStringLiteral("532305") + ACnpj + AModelo + QStringLiteral("001") +
                          QStringLiteral("%1").arg(ANumero, 9, 10, QLatin1Char('0')) + QStringLiteral("1") +
                          QStringLiteral("%1").arg(ANumero, 8, 10, QLatin1Char('0'));
    return chave + QString::number(platform::DigitoModulo11(chave));
}

// What the fixture gave a document: its children and the start of each
// finding its writing gives, in order.
struct Filhos {
    int c105 = 0, c110 = 0, c111 = 0, c120 = 0, c140 = 0, c141 = 0, c170 = 0, c190 = 0, c195 = 0, c197 = 0;
    QStringList achados;
    int Linhas() const { return 1 + c105 + c110 + c111 + c120 + c140 + c141 + c170 + c190 + c195 + c197; }
};

// ADocumentos documents of May 2023, two by two: a received NF-e and an
// NFC-e sold; every eighth pair cancelled (no children). A received one has
// one to three items and one analytic group, C110 every fourth (C111 every
// eighth), C140 with two C141 every tenth; an NFC-e one or two groups, C195
// with a C197 every fourteenth. With AAchados, every fourteenth received one
// has no key, every sixth a C105 of an unknown state "Z<n>", and every
// eighteenth NFC-e a C120: findings of the writers, written all the same.
std::vector<Filhos> PreencheDocumentos(TBloco_C& b, int ADocumentos, bool AAchados) {
    std::vector<Filhos> documentos;
    for (int n = 0; n < ADocumentos; ++n) {
        const bool recebida = n % 2 == 0;
        const bool cancelada = n / 2 % 8 == 5;
        TRegistroC100* r = b.RegistroC100New();
        r->IND_OPER = recebida ? TIndOper::tpEntradaAquisicao : TIndOper::tpSaidaPrestacao;
        r->IND_EMIT = recebida ? TIndEmit::edTerceiros : TIndEmit::edEmissaoPropria;
        r->COD_PART = recebida ? QStringLiteral("F001") : QString();
        r->COD_MOD = recebida ? QStringLiteral("55") : QStringLiteral("65");
        r->COD_SIT = cancelada ? TCodSit::sdCancelado : TCodSit::sdRegular;
        r->SER = QStringLiteral("1");
        r->NUM_DOC = QString::number(1000 + n);
        r->CHV_NFE =
            Chave(recebida ? QStringLiteral("11444777000161") : QStringLiteral("11222333000181"), r->COD_MOD, 1000 + n);
        r->DT_DOC = EncodeDate(2023, 5, 1 + n % 28);
        r->DT_E_S = r->DT_DOC;
        r->IND_PGTO = n % 3 == 0 ? TIndPgto::tpPrazo : TIndPgto::tpVista;
        r->IND_FRT = TIndFrt::tfSemCobrancaFrete;
        Filhos f;
        if (AAchados && recebida && !cancelada && n % 14 == 0) {
            r->CHV_NFE.clear();
            f.achados << QStringLiteral("(C-C100) Nota: %1\r\n").arg(r->NUM_DOC);
        }
        if (cancelada) {
            documentos.push_back(f);
            continue;
        }
        const int grupos = recebida ? 1 : 1 + n % 2;
        const platform::Currency valor = C(100 + n);
        r->VL_DOC = r->VL_MERC = C(grupos * (100 + n));
        if (recebida) {
            if (AAchados && n % 6 == 0) {
                TRegistroC105* c105 = b.RegistroC105New();
                c105->UF = QStringLiteral("Z%1").arg(n);
                f.achados << QStringLiteral("(C-C105) UF DESTINO: A UF \"Z%1\"").arg(n);
                ++f.c105;
            }
            if (n % 4 == 0) {
                TRegistroC110* c110 = b.RegistroC110New();
                c110->COD_INF = QStringLiteral("INF1");
                c110->TXT_COMPL = QStringLiteral("pedido %1").arg(n);
                ++f.c110;
                if (n % 8 == 0) {
                    TRegistroC111* c111 = b.RegistroC111New();
                    c111->NUM_PROC = QStringLiteral("PROC%1").arg(n);
                    ++f.c111;
                }
            }
            if (n % 10 == 0) {
                TRegistroC140* c140 = b.RegistroC140New();
                c140->IND_EMIT = TIndEmit::edTerceiros;
                c140->NUM_TIT = QStringLiteral("T%1").arg(n);
                c140->QTD_PARC = 2;
                c140->VL_TIT = r->VL_DOC;
                ++f.c140;
                for (int p = 1; p <= 2; ++p, ++f.c141) {
                    TRegistroC141* c141 = b.RegistroC141New();
                    c141->NUM_PARC = QString::number(p);
                    c141->DT_VCTO = EncodeDate(2023, 6, p);
                    c141->VL_PARC = C(50 + n / 2.0);
                }
            }
            const int itens = 1 + n % 3;
            for (int item = 1; item <= itens; ++item, ++f.c170) {
                TRegistroC170* i = b.RegistroC170New();
                i->NUM_ITEM = QString::number(item);
                i->COD_ITEM = QStringLiteral("P1");
                i->QTD = item;
                i->UNID = QStringLiteral("UN");
                i->VL_ITEM = item == itens ? valor - C(itens - 1) : C(1);
                i->CST_ICMS = QStringLiteral("090");
                i->CFOP = QStringLiteral("1102");
                i->IND_APUR = TApuracaoIPI::iaNenhum;
                i->CST_PIS = i->CST_COFINS = QStringLiteral("70");
            }
        } else if (AAchados && n % 18 == 1) {
            b.RegistroC120New()->NUM_DOC__IMP = QStringLiteral("DI%1").arg(n);
            f.achados << QStringLiteral("O RegistroC120, não deve ser gerado em movimentações de saída");
            ++f.c120;
        }
        for (int g = 0; g < grupos; ++g, ++f.c190) {
            TRegistroC190* t = b.RegistroC190New();
            t->CST_ICMS = recebida ? QStringLiteral("090") : QStringLiteral("060");
            t->CFOP = recebida ? QStringLiteral("1102") : (g == 0 ? QStringLiteral("5405") : QStringLiteral("5102"));
            t->VL_OPR = valor;
        }
        if (!recebida && n % 14 == 3) {
            TRegistroC195* c195 = b.RegistroC195New();
            c195->COD_OBS = QStringLiteral("OB1");
            c195->TXT_COMPL = QStringLiteral("nota %1").arg(n);
            ++f.c195;
            TRegistroC197* c197 = b.RegistroC197New();
            c197->COD_AJ = QStringLiteral("DF10000001");
            c197->COD_ITEM = QStringLiteral("P1");
            ++f.c197;
        }
        documentos.push_back(f);
    }
    return documentos;
}

// The children and findings of the documents before ADocumento, and their lines.
Filhos Antes(const std::vector<Filhos>& ADocumentos, int ADocumento, int& ALinhas) {
    Filhos f;
    ALinhas = 0;
    for (int n = 0; n < ADocumento; ++n) {
        const Filhos& d = ADocumentos[n];
        f.c105 += d.c105, f.c110 += d.c110, f.c111 += d.c111, f.c120 += d.c120, f.c140 += d.c140;
        f.c141 += d.c141, f.c170 += d.c170, f.c190 += d.c190, f.c195 += d.c195, f.c197 += d.c197;
        f.achados += d.achados;
        ALinhas += d.Linhas();
    }
    return f;
}

// The 9900 entries of those children (counts above zero), in the block's order.
QStringList EntradasDe(int AC100, const Filhos& f) {
    QStringList r;
    const std::pair<const char*, int> contagens[] = {
        {"C100", AC100},  {"C105", f.c105}, {"C110", f.c110}, {"C111", f.c111}, {"C120", f.c120}, {"C140", f.c140},
        {"C141", f.c141}, {"C170", f.c170}, {"C190", f.c190}, {"C195", f.c195}, {"C197", f.c197}};
    for (const auto& [reg, qtd] : contagens)
        if (qtd > 0)
            r << QStringLiteral("%1=%2").arg(QLatin1String(reg)).arg(qtd);
    return r;
}

// Block C with the documents of PreencheDocumentos written by the block
// alone: its lines, its 9900 entries, its line count, the findings given to
// OnError and the message of what the writing raised ("" for none). With
// AFalhas, OnError raises the finding of the C105 of each of those documents.
struct Escrita {
    QStringList linhas;
    QStringList entradas;
    int qtdLinhas = 0;
    QStringList achados;
    QString erro;
    std::vector<Filhos> documentos;
};

using TGanchos = std::function<void(TSPEDFiscal&)>;

Escrita EscreveBlocoC(int ADocumentos, const QList<int>& AFalhas = {}, const TGanchos& AGanchos = {}) {
    BlocoC b;
    Escrita e;
    b.sped.SetOnError([&](const QString& AMsg) {
        e.achados << AMsg;
        for (int n : AFalhas)
            if (AMsg.contains(QStringLiteral("\"Z%1\"").arg(n)))
                throw std::runtime_error(AMsg.toStdString());
    });
    if (AGanchos)
        AGanchos(b.sped);
    e.documentos = PreencheDocumentos(*b.c, ADocumentos, true);
    try {
        b.c->WriteRegistroC001();
    } catch (const std::runtime_error& x) {
        e.erro = QString::fromStdString(x.what());
    }
    e.linhas = b.c->Conteudo();
    e.entradas = blockstest::Entradas(*b.c);
    e.qtdLinhas = b.c->QtdLinhas();
    return e;
}

// The same on one core.
Escrita EscreveBlocoCUmNucleo(int ADocumentos, const QList<int>& AFalhas = {}, const TGanchos& AGanchos = {}) {
    const UmNucleo pino;
    EXPECT_EQ(QThread::idealThreadCount(), 1);
    return EscreveBlocoC(ADocumentos, AFalhas, AGanchos);
}

void EsperaIguais(const Escrita& e, const Escrita& umNucleo) {
    EXPECT_EQ(e.linhas, umNucleo.linhas);
    EXPECT_EQ(e.entradas, umNucleo.entradas);
    EXPECT_EQ(e.qtdLinhas, umNucleo.qtdLinhas);
    EXPECT_EQ(e.achados, umNucleo.achados);
    EXPECT_EQ(e.erro, umNucleo.erro);
}

void EsperaAchados(const QStringList& AAchados, const QStringList& AInicios) {
    ASSERT_EQ(AAchados.size(), AInicios.size());
    for (qsizetype i = 0; i < AAchados.size(); ++i)
        EXPECT_TRUE(AAchados[i].startsWith(AInicios[i])) << AAchados[i].toStdString();
}

// The whole file of a store of the Federal District with those documents
// (without findings), written ALinhasBuffer lines at a time; checked by the
// official layouts' checker when AVerifica.
QByteArray EscreveArquivo(int ADocumentos, int ALinhasBuffer, bool AVerifica) {
    QTemporaryDir pasta;
    TSPEDFiscal sped;
    sped.SetPath(pasta.path());
    sped.SetArquivo(QStringLiteral("SPED.txt"));
    sped.SetDT_INI(EncodeDate(2023, 5, 1));
    sped.SetDT_FIN(EncodeDate(2023, 5, 31));
    sped.SetLinhasBuffer(ALinhasBuffer);
    TBloco_C& c = *sped.Bloco_C();
    c.RegistroC001New()->IND_MOV = TIndMov::imComDados;
    PreencheDocumentos(c, ADocumentos, false);
    TBloco_0& b0 = *sped.Bloco_0();
    arquivotest::PreencheBloco0(b0);
    b0.Registro0100New()->EMAIL = QStringLiteral("contador@exemplo.com.br");
    TRegistro0450* inf = b0.Registro0450New();
    inf->COD_INF = QStringLiteral("INF1");
    inf->TXT = QStringLiteral("Pedido do cliente");
    TRegistro0460* obs = b0.Registro0460New();
    obs->COD_OBS = QStringLiteral("OB1");
    obs->TXT = QStringLiteral("Observacao");
    sped.SaveFileTXT();
    const QString caminho = pasta.filePath(QStringLiteral("SPED.txt"));
    const testsupport::TVerificador verificador;
    if (AVerifica && verificador.Presente()) {
        int codigo = -1;
        const QString achados = verificador.Verifica(caminho, codigo);
        EXPECT_EQ(codigo, 0) << achados.toStdString();
        EXPECT_TRUE(achados.contains(QStringLiteral("spedcheck: 0 errors"))) << achados.toStdString();
    }
    return efdtest::LerArquivo(caminho);
}

} // namespace

TEST(BlocksCNucleos, DocumentosIguaisAosDeUmNucleo) {
    if (QThread::idealThreadCount() < 2)
        GTEST_SKIP() << "o processo tem um núcleo só";
    // just above the shortest list formatted on several cores, and a month
    for (const int documentos : {128, 1001}) {
        SCOPED_TRACE(documentos);
        const Escrita e = EscreveBlocoC(documentos);
        EsperaIguais(e, EscreveBlocoCUmNucleo(documentos));

        // C001 and the documents' lines; C100 counts every document
        int linhas = 0;
        const Filhos f = Antes(e.documentos, documentos, linhas);
        EXPECT_EQ(e.erro, QString());
        EXPECT_EQ(e.linhas.size(), 1 + linhas);
        EXPECT_EQ(e.qtdLinhas, 1 + linhas);
        EXPECT_EQ(e.entradas, EntradasDe(documentos, f));
        EsperaAchados(e.achados, f.achados);
        EXPECT_GT(f.c105 * f.c120 * f.c141 * f.c197, 0);
    }
}

TEST(BlocksCNucleos, FalhaDoPrimeiroDocumentoNaOrdemDaLista) {
    if (QThread::idealThreadCount() < 2)
        GTEST_SKIP() << "o processo tem um núcleo só";
    struct Caso {
        QList<int> falhas;
        int primeira;
    };
    // in the first run of documents, in two runs with the later one listed
    // first, and in the last run
    const Caso casos[] = {{{6}, 6}, {{546, 300}, 300}, {{996}, 996}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.primeira);
        const Escrita e = EscreveBlocoC(1001, c.falhas);
        EsperaIguais(e, EscreveBlocoCUmNucleo(1001, c.falhas));

        // C001, the documents before and the failing one's C100 line; its
        // C105 not written, no C100 counted (the list's count comes last)
        const int n = c.primeira;
        int linhas = 0;
        Filhos f = Antes(e.documentos, n, linhas);
        f.achados += e.documentos[n].achados;
        EXPECT_EQ(e.erro, e.achados.value(e.achados.size() - 1));
        EXPECT_TRUE(e.erro.contains(QStringLiteral("\"Z%1\"").arg(n))) << e.erro.toStdString();
        EXPECT_EQ(e.linhas.size(), 1 + linhas + 1);
        EXPECT_EQ(e.qtdLinhas, e.linhas.size());
        EXPECT_TRUE(e.linhas.last().startsWith(QStringLiteral("|C100|0|1|F001|55|00|1|%1|").arg(1000 + n)));
        EXPECT_EQ(e.entradas, EntradasDe(0, f));
        EsperaAchados(e.achados, f.achados);
    }
}

TEST(BlocksCNucleos, VetoOuGanchoEscrevemNestaThread) {
    if (QThread::idealThreadCount() < 2)
        GTEST_SKIP() << "o processo tem um núcleo só";
    struct Caso {
        const char* nome;
        std::function<void(TSPEDFiscal&, std::function<void()>)> liga;
        int vetados;
    };
    // the veto skips every third document; the hooks change nothing
    const Caso casos[] = {
        {"veto",
         [](TSPEDFiscal& s, std::function<void()> chamado) {
             s.ChecksBloco_C()->SetOnCheckRegistroC100([chamado](TRegistroC100* r, bool& abortar) {
                 chamado();
                 abortar = r->NUM_DOC.toInt() % 3 == 0;
             });
         },
         333},
        {"C111 antes",
         [](TSPEDFiscal& s, std::function<void()> chamado) {
             s.EventsBloco_C()->SetOnBeforeWriteRegistroC111([chamado](QString&) { chamado(); });
         },
         0},
        {"C120 depois",
         [](TSPEDFiscal& s, std::function<void()> chamado) {
             s.EventsBloco_C()->SetOnAfterWriteRegistroC120([chamado](QString&) { chamado(); });
         },
         0},
        {"C170",
         [](TSPEDFiscal& s, std::function<void()> chamado) {
             s.EventsBloco_C()->SetOnWriteRegistroC170([chamado](QString&) { chamado(); });
         },
         0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::thread::id esta = std::this_thread::get_id();
        int chamadas = 0;
        int foraDestaThread = 0;
        const auto ganchos = [&](TSPEDFiscal& s) {
            c.liga(s, [&] {
                ++chamadas;
                if (std::this_thread::get_id() != esta)
                    ++foraDestaThread;
            });
        };
        const Escrita e = EscreveBlocoC(1001, {}, ganchos);
        EXPECT_GT(chamadas, 100);
        EXPECT_EQ(foraDestaThread, 0);
        EsperaIguais(e, EscreveBlocoCUmNucleo(1001, {}, ganchos));
        EXPECT_EQ(e.entradas.value(0), QStringLiteral("C100=%1").arg(1001 - c.vetados));
    }
}

TEST(BlocksCNucleos, ArquivoIgualAoDeUmNucleo) {
    if (QThread::idealThreadCount() < 2)
        GTEST_SKIP() << "o processo tem um núcleo só";
    struct Caso {
        int documentos;
        int linhasBuffer;
    };
    // the generation's buffer, and a file written every few lines
    const Caso casos[] = {{1001, 1000}, {300, 7}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.documentos);
        const QByteArray arquivo = EscreveArquivo(c.documentos, c.linhasBuffer, c.linhasBuffer == 1000);
        QByteArray umNucleo;
        {
            const UmNucleo pino;
            umNucleo = EscreveArquivo(c.documentos, c.linhasBuffer, false);
        }
        EXPECT_EQ(arquivo, umNucleo);
        efdtest::ConfereBloco9(arquivo);
        int linhas = 0;
        std::vector<Filhos> documentos;
        {
            BlocoC b;
            documentos = PreencheDocumentos(*b.c, c.documentos, false);
        }
        const Filhos f = Antes(documentos, c.documentos, linhas);
        const QList<QString> doArquivo = efdtest::Linhas(arquivo);
        EXPECT_TRUE(doArquivo.contains(QStringLiteral("|C990|%1|").arg(2 + linhas)));
        for (const QString& entrada : EntradasDe(c.documentos, f)) {
            const QStringList r = entrada.split(u'=');
            EXPECT_TRUE(doArquivo.contains(QStringLiteral("|9900|%1|%2|").arg(r[0], r[1]))) << entrada.toStdString();
        }
    }
}
