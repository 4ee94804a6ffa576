#pragma once

// The month's EFD-Contribuições file of a company, built from the stored
// invoices of each of its stores: the checks of the tab's choices and of the
// company's stores, the writer's set-up, store by store the blocks in the
// order of the bookkeeping regime (consolidated: F; detailed: C, A) with the
// store's 0140, then 0000, block 1 and block M for the company, the save and
// the log lines. The main window reads its tab into TOpcoesGeracaoPisCofins
// and the data module's store fields (the current store's and those of the
// back office's active stores) into TLojaGeracaoPisCofins and calls Executa.

#include "apuracao_detalhada.h"
#include "devolucoes.h"
#include "empresa.h"
#include "receitas.h"
#include "textodastaxas.h"

#include "generation/comum/arquivogerado.h"
#include "generation/comum/consultas.h"
#include "generation/comum/conversoes.h"
#include "generation/comum/lojadageracao.h"
#include "nfe/nfe_tipos.h"
#include "nfse/configuranfse.h"
#include "platform/acompanhamento.h"
#include "platform/currency.h"
#include "platform/datetime.h"
#include "platform/errors.h"
#include "platform/worktable.h"
#include "registers/saldos.h"
#include "sped/contrib/spedpiscofins.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace geracao {
class TLinhasAdiante;
struct TLinhaDoMes;
} // namespace geracao

namespace nfe {
class TNFe;
class TDetCollectionItem;
class TNotasFiscais;
} // namespace nfe

namespace nfse {
class TNFSeX;
class TNFSe;
} // namespace nfse

namespace pis_cofins {

// The tab's choices, read at generation time.
struct TOpcoesGeracaoPisCofins {
    QString VersaoLeiaute;    // CB_Versao_Leiaute text ("006 - A partir de 01/01/2020")
    QString Finalidade;       // CB_Finalidade text
    int FinalidadeIndice = 0; // 0 original, 1 rectifying
    int RegimeIndice = 1;     // txt_tipo_regime: 0 cash, 1 consolidated, 2 detailed, 3 not informed
    QDate Inicio;             // DE_Inicio (null: empty)
    QDate Final;              // DE_Final (null: empty)
};

// The regime index of the consolidated bookkeeping; every other index is a
// detailed regime (blocks C and A instead of F). A cumulative store's run
// takes only the consolidated and the detailed bookkeeping (0110 IND_REG_CUM
// 2 and 9): the cash basis and "not informed" are refused.
inline constexpr int RegimeCaixa = 0;
inline constexpr int RegimeConsolidado = 1;
inline constexpr int RegimeDetalhado = 2;

// The log, the gauge and the chance to let window messages run: the same
// interface as the EFD ICMS/IPI generation's.
using TAcompanhamentoGeracao = platform::TAcompanhamento;

// How a run ended.
enum class TResultadoGeracaoPisCofins {
    Concluido,       // the file was written
    CamposInvalidos, // a check failed: its message shown, Validacao() names the control
    ErroDocumento,   // a stored document cannot enter the file: its message shown
    Ocupada,         // an import of the store, another generation of it or the clear command runs
    BancoMaisNovo,   // the database is of a newer version of the program: nothing read nor written
    ConexaoPerdida,  // the connection to the server was lost: no file written, the message shown
};

// A stored document that cannot enter the file as it is (a code that no
// group maps, an unreadable text): the message names the document and what
// to mend. Any block throws it; the run shows it and writes no file.
class EDocumentoGeracao : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// A stored document's text that cannot be read: the run gives its reason in
// the log as in the message box.
class ETextoXmlIlegivel : public EDocumentoGeracao {
public:
    using EDocumentoGeracao::EDocumentoGeracao;
};

// ---- the month's stored documents, read once per run for every block ----

// What the blocks take from an item of a stored NF-e/NFC-e.
struct TItemLido {
    int nItem = 0;
    QString cProd;
    QString xProd;
    QString cEAN;
    QString uCom;
    QString NCM;
    QString CFOP;
    nfe::TpcnCstPis CstPis = nfe::TpcnCstPis::pis01;
    nfe::TpcnCstCofins CstCofins = nfe::TpcnCstCofins::cof01;
    QString CodigoPis;    // nfe::CSTPISToStr of CstPis
    QString CodigoCofins; // nfe::CSTCOFINSToStr of CstCofins
    platform::Currency vProd;
    platform::Currency vDesc;
    QString Digitos;                // geracao::DigitosDescricao of xProd
    QString Descricao;              // TGeracaoPisCofins::TextoCampo of xProd
    QString CodigoBarras;           // geracao::CodigoDeBarras of cEAN
    QString Unidade;                // uCom upper-cased (0190, C170)
    bool CfopDeDevolucao = false;   // CfopDevolucao of CFOP
    QString Codigo;                 // TGeracaoPisCofins::CodigoItem
    platform::Currency BaseCredito; // see BaseDeCredito
    platform::Currency vBCPis;
    platform::Currency pPIS;
    platform::Currency vBCCofins;
    platform::Currency pCOFINS;
    bool SemReceita = false; // ItemSemReceita
};
// What the blocks take from one NF-e/NFC-e of a stored text.
struct TNFeLida {
    int Modelo = 0;
    int Serie = 0;
    int Numero = 0;
    QString Chave; // geracao::ChaveNFe
    QString Emitente;
    QString Destinatario;
    std::vector<TItemLido> Itens;
    // "modelo 55, série 1, número 101, chave ..." for a message
    QString Identificacao() const;
};
// An issued NF-e whose every item is of an operation its NFC-e documents
// (CfopDeCupomFiscal): it bears no receipt, and the detailed file leaves it
// out (no C100, no 0200 of its own).
bool NFeDeCupomFiscal(const TNFeLida& nfe);
// What the blocks take from a stored NFS-e.
struct TNFSeLida {
    TReceitaNFSe Receita;
    QString Numero;
    platform::TDateTime DataEmissao = 0;
    double ValorIss = 0;
    QString CodigoTomador;     // CodigoTomador
    QString CodigoItemServico; // CodigoItemServico
    QString Discriminacao;     // TextoCampo of the service's description
    // the taker's row of cds_0150
    QString CnpjCpfTomador; // empty for a taker abroad
    QString NomeTomador;
    int PaisTomador = 0;      // 0: abroad, in a country the document does not give
    int MunicipioTomador = 0; // 0: abroad, or no municipality in the document
    QString IETomador;
    QString EnderecoTomador;
    QString NumeroTomador;
    QString BairroTomador;
};
// One stored row of the period, in ID order, with the blocks that read it
// (decided by the database, as each block's own filter did).
struct TDocumentoLido {
    QString Origem;
    QString Modelo; // trimmed
    QString Situacao;
    bool Servico = false; // model "98": read as an NFS-e
    bool Emitida = false; // issued and authorised (blocks F and 1)
    bool Anulada = false; // issued and cancelled or denied (block 1)
    bool BlocoC = false;  // not an NFS-e for the database (block C)
    bool BlocoA = false;  // an NFS-e for the database (block A)
    bool Venda = false;   // an authorised issued NF-e (C180)
    bool Compra = false;  // an authorised received NF-e (C190)
    QString ErroNFe;      // the message of a text that cannot be read as NF-e
    QString ErroNFSe;     // the same as NFS-e
    std::vector<TNFeLida> NFe;
    TNFSeLida NFSe;
    // The NF-e of the text, or the message of why it cannot be read.
    const std::vector<TNFeLida>& NotasFiscais() const;
    const TNFSeLida& NotaServico() const;
};
// A received item's gross credit base: its value with freight, insurance
// and other costs, less its discount and the ICMS shown.
platform::Currency BaseDeCredito(const nfe::TDetCollectionItem& det);

class TGeracaoPisCofins {
public:
    TGeracaoPisCofins(QSqlDatabase conexao, TAcompanhamentoGeracao* acompanhamento = nullptr,
                      nfse::TAjustesNFSe ajustes = {});
    ~TGeracaoPisCofins();
    TGeracaoPisCofins(const TGeracaoPisCofins&) = delete;
    TGeracaoPisCofins& operator=(const TGeracaoPisCofins&) = delete;

    // The whole command. A failed check or a refused choice (a regime the
    // store's taxation does not take) shows its message and returns without
    // a file; a document that cannot enter the file shows its message and
    // returns without a file; any other error is thrown on. Whenever a run
    // does not finish, the writer's tree and the working tables are emptied,
    // the month's file of an earlier run stays as it was, the message tab
    // comes forward and the log gets the line of a run ended with errors
    // instead of the end line, followed by the box's text for a refusal. The
    // file is the company's (EmpresaDaLoja of `loja` among `ativas`, the back
    // office's active stores; none: `loja` alone): stores that disagree on
    // the settings block M reads are refused (DivergenciasDaEmpresa). The run
    // holds the lock of every store of the file (importacao::TTravaDocumentos)
    // from after the checks to its end: while an import or another generation
    // of one of them, or the clear command, runs on any station, it reads
    // nothing, logs and shows why, ends the log as a stopped run and returns
    // Ocupada.
    TResultadoGeracaoPisCofins Executa(const TOpcoesGeracaoPisCofins& opcoes, const TLojaGeracaoPisCofins& loja,
                                       const std::vector<TLojaGeracaoPisCofins>& ativas = {});

    static geracao::TValidacaoGeracao Valida_Campos(const TOpcoesGeracaoPisCofins& opcoes);
    // The box of a cumulative store's run refused for the regime index
    // `regime` (the cash basis or "not informed"): what the program cannot
    // write, the store's taxation by its name, for whom the two accrual
    // regimes are (a Simples Nacional store files no EFD-Contribuições: its
    // box ends on correcting the taxation instead), and, when
    // `arquivoDoMes` exists, that the month's earlier file was kept.
    static QString MensagemRegimeRecusado(int regime, int tributacao, const QString& arquivoDoMes);
    // The warning of a Simples Nacional company's run, in its log and in its
    // end box: such a company files no EFD-Contribuições, and the file is
    // written all the same.
    static const QString& AvisoSimplesNacional();
    // The warning of a file written in a layout that is not its period's
    // (contrib::LeiauteDoPeriodo; geracao::AvisoLeiaute), in the log before
    // the end line and quoted in the end box: it names the period's layout,
    // and the file cannot be transmitted. Empty for the period's own layout,
    // and before the list's first layout.
    static QString AvisoLeiaute(const QString& versao, const QDate& inicio);
    // The warning of a period from 2027 (kInicioCbs), in the log before the
    // end line and quoted in the end box: the CBS replaces PIS/Pasep and
    // COFINS, the file is not delivered for such a period and is written for
    // checking only. Empty for an earlier period.
    static QString AvisoPeriodoCbs(const QDate& inicio);
    static inline const QDate kInicioCbs{2027, 1, 1};
    const geracao::TValidacaoGeracao& Validacao() const { return m_validacao; }

    // The output folder (program folder + "/SPED/PIS_COFINS") and the file's
    // name: "PIS_COFINS_" and the month ("MMyyyy"); for a back office of
    // several companies the company's CNPJ root comes before the month
    // ("PIS_COFINS_11222333_032026.txt"), so that no company's file replaces
    // another's.
    static QString PastaSaida();
    static QString NomeArquivo(const QDate& inicio, const QString& raiz = {});
    // The name of the month's file of `empresa`.
    static QString NomeArquivo(const QDate& inicio, const TEmpresaPisCofins& empresa);
    QString CaminhoArquivo() const;

    contrib::TSPEDPisCofins& SpedPisCofins() { return *m_sped; }

    // The receipts without incidence of one code for M400/M410 (PIS) or
    // M800/M810 (COFINS): the code, the nature of the receipt (NAT_REC; empty
    // when no rule gives one) and the amount.
    struct TReceitaSemIncidencia {
        QString Cst; // "04", "06", "07", "08" or "09"
        QString Natureza;
        double Valor = 0;
    };

    // Running totals of the last run (block F fills them, blocks 1 and M read them).
    double TOTAL_ACUMULADO_PIS = 0;     // the bases of the taxed groups
    double TOTAL_RECEITA_TRIBUTADA = 0; // the receipts of the taxed groups
    // The taxed groups by contribution ("01" the basic rate, "02" a
    // differentiated one) and rate, in the order they first come (Debitos):
    // M210/M610.
    TApuracaoContribuicao CONTRIBUICOES_PIS;
    TApuracaoContribuicao CONTRIBUICOES_COFINS;
    QList<TReceitaSemIncidencia> RECEITAS_SEM_INCIDENCIA_PIS;    // by PIS code
    QList<TReceitaSemIncidencia> RECEITAS_SEM_INCIDENCIA_COFINS; // by COFINS code
    QString TEM_VALOR_F550;                                      // "SIM" when block F found receipts above zero
    // The detailed regimes' sums of the lines blocks C and A wrote, for block M.
    TApuracaoDetalhada ApuracaoDetalhada;
    void ZeraTotais();

    // Working tables (the blocks empty and refill them).
    platform::TWorkTable cds_0150;
    // The groups of the issued document being written (AgrupaItemEmitido).
    struct TGruposEmitidos;
    std::shared_ptr<TGruposEmitidos> m_gruposEmitidos;
    // the rates of the issued items' group keys, as text
    TTextoDasTaxas m_textoDasTaxasC;
    platform::TWorkTable CdsItensSped;
    platform::TWorkTable CdsF550; // block F's groups
    platform::TWorkTable Cds1900; // block 1's, of the same columns
    platform::TWorkTable Cds_0200;
    platform::TWorkTable Cds_190;

    // Block by block, for Executa and for tests that set the choices first.
    void Prepara(const TOpcoesGeracaoPisCofins& opcoes, const TLojaGeracaoPisCofins& loja);
    void Configura_Diretorios();
    void Configura_SPEDPisCofins();
    // Empties the writer's tree, the document lists and the working tables.
    void CancelaGeracao();

    // ---- shared rules of the blocks ----

    // PIS/Pasep and COFINS rates of the file, in percent.
    static constexpr double AliquotaPis = 0.65;
    static constexpr double AliquotaCofins = 3;

    // The position of a PIS or COFINS code in the code enumerations ("01" 0,
    // "02" 1 ... "49" 9, "70" 25 ... "98" 31, "99" 32), or none when the code
    // is not among `mapeados` or names no member. A position of 0 is "01":
    // a table keeps "not set" apart from it.
    static std::optional<int> PosicaoCst(const QString& codigo, const QStringList& mapeados);
    static contrib::TCstPis CstPisDaPosicao(int posicao);
    static contrib::TCstCofins CstCofinsDaPosicao(int posicao);
    // The member of a PIS or COFINS code, or the "none" member for a text that names none.
    static contrib::TCstPis CstPisDoCodigo(const QString& codigo);
    static contrib::TCstCofins CstCofinsDoCodigo(const QString& codigo);
    // The codes that blocks F and 1 map: those F550 takes.
    static const QStringList& CodigosMapeadosF550();

    // The text a Lucro Presumido store dispensed from the digital bookkeeping
    // writes in COD_CTA instead of an account, and whether the store's account
    // field holds it (in any case: the company window writes capitals).
    static const QString& TextoDispensaEcd();
    static bool DispensaDeEcd(const QString& conta);
    // The level of an account: the parts of its code separated by ".".
    static int NivelDaConta(const QString& codigo);

    // The item code: cProd cut to 20, "_C", the description's three digits.
    static QString CodigoItem(const QString& cProd, const QString& xProd);
    // The same from the description's digits.
    static QString CodigoItemDosDigitos(const QString& cProd, const QString& digitos);
    // The participant code of an NFS-e's taker (0150, A100), by the rule of
    // every party (geracao::CodigoParticipante): its CNPJ/CPF, or for a taker
    // abroad "EX" and its NIF, its foreign document or its name; and the code
    // of the service item (0200, A170): "S09" and that code.
    static QString CodigoTomador(const nfse::TNFSe& n);
    static QString CodigoItemServico(const nfse::TNFSe& n);
    // A document text as a field takes it: no "|", line breaks and tabs as blanks.
    static QString TextoCampo(const QString& texto);
    // A floating-point amount as a register field: times 10000, nearest, ties to even.
    static platform::Currency Valor(double v) { return platform::Currency::fromDouble(v); }
    // A running sum, rounded to two decimals (ABNT) after the addition.
    static double Soma(double acumulado, double v) { return platform::RoundABNT(acumulado + v, 2); }

    // The period filter of every query, and its parameters (period and store).
    static QString FiltroPeriodo();
    QVariantMap ParametrosPeriodo() const;

    const TOpcoesGeracaoPisCofins& Opcoes() const { return m_opcoes; }
    // The store whose blocks are being written (the store of 0000 for blocks
    // 0000, 1 and M), and the stores of the file.
    const TLojaGeracaoPisCofins& Loja() const { return m_loja; }
    const TEmpresaPisCofins& Empresa() const { return m_empresa; }
    bool RegimeConsolidadoEscolhido() const { return m_opcoes.RegimeIndice == RegimeConsolidado; }

private:
    // ---- consolidated regime ----
    void Gera_Bloco_F();

    // ---- detailed regimes (blocks C and A, in their own files) ----
    void Gera_Bloco_C();
    void Gera_Bloco_A();
    // The store's C010, A010 or F010, when its first document (or group) of
    // the block comes; once per store.
    void AbreEstabelecimentoC();
    void AbreEstabelecimentoA();
    void AbreEstabelecimentoF();
    // The stages of block C: the documents with their items and groups, the
    // sales by item (C180) and, for Lucro Real, the purchases by item (C190).
    struct TConversoesBlocoC;
    // One document: its C100, then each item by the side it books (an exit
    // of an issued document joins its group; any other item is a received
    // line), then, when the last item is an exit, the groups' lines.
    void trataDocumentoC(const nfe::TNFe& NFe, const TNFeLida& lida, const QString& origem, const QString& situacao,
                         const TConversoesBlocoC& conversoes);
    // The document's C100: for a cancelled or denied one its identification
    // alone; else the whole header, its participant in 0150 (but for an
    // NFC-e) and IND_OPER an entry until the items decide it.
    // `chave` is the document's key (geracao::ChaveNFe).
    contrib::TRegistroC100* CabecalhoC100(const nfe::TNFe& NFe, const QString& chave, const QString& situacao,
                                          bool emitida);
    // The C170 of a received item (or of an entry the store issued), its
    // credit added up for block M. `lido` is the item as the walk read it,
    // `chave` the document's key.
    void EscreveItemRecebido(const nfe::TNFe& NFe, const nfe::TDetCollectionItem& det, const TItemLido& lido,
                             const QString& chave, bool emitida, const TConversoesBlocoC& conversoes);
    // The line a received item of a sale return takes instead of its own
    // codes (DevolucaoPropria, DevolucaoDoCliente, or the 98 line of a
    // cumulative store's own entry), by the CFOP it books; none for any
    // other item.
    std::optional<TLinhaDevolucao> LinhaDoItemDevolvido(const nfe::TNFe& NFe, const QString& chave,
                                                        const nfe::TDetCollectionItem& det, bool emitida,
                                                        const QString& cfop);
    // An exit item of an issued document added to its group (m_gruposEmitidos,
    // of C175 for an NFC-e, of C170 otherwise): one group per CFOP, codes and rates.
    // `lido` is the item as the walk read it, `numero` the document's number as text.
    void AgrupaItemEmitido(const nfe::TNFe& NFe, const nfe::TDetCollectionItem& det, const TItemLido& lido,
                           const QString& numero);
    // The issued document's group lines (C175 for an NFC-e, C170 otherwise),
    // their receipts added up for block M.
    void EscreveGruposEmitidos(const nfe::TNFe& NFe);
    void Gera_Vendas_Por_Item();
    void Gera_Compras_Por_Item(const TConversoesBlocoC& conversoes);
    // A received NF-e (of a row of `origem`, issued by `emitente`) that the
    // detailed file leaves out: a cumulative store takes no credit, so it
    // bears neither a receipt nor a credit. Block 0 writes nothing for it.
    bool RecebidaForaDoArquivo(const QString& origem, const QString& emitente) const;
    // The line of an item of a customer's own NF-e returning goods the store
    // sold (a received item whose converted CFOP is a sale return), decided
    // by the sale (VendaDevolvida, CreditoDaVenda). A sale not found logs a
    // warning and gives no credit; a return issued by another party than the
    // sale's customer keeps its credit and logs a warning naming both. Kept
    // by the document's key and item for C190.
    TLinhaDevolucao DevolucaoDoCliente(const nfe::TNFe& NFe, const QString& chave, const nfe::TDetCollectionItem& det);
    // The line of an item of the store's own entry NF-e of a sale returned
    // to it (non-cumulative store, return CFOP): by the sale of its
    // referenced keys when that is stored and tells (CreditoDaVenda); else by
    // the entry's own codes (LinhaDeDevolucao). A sale stored cancelled gives
    // no credit and logs a warning.
    TLinhaDevolucao DevolucaoPropria(const nfe::TNFe& NFe, const QString& chave, const nfe::TDetCollectionItem& det);
    using TItemVendido = TSaldosDevolucoes::TItemVendido;
    using TVendaDevolvida = TSaldosDevolucoes::TVendaDevolvida;
    // The line of a returned item whose sale decides, with its warnings
    // logged: its draw on the sale's bases (TSaldosDevolucoes::Credito).
    TLinhaDevolucao CreditoDaVenda(const nfe::TNFe& NFe, const QString& chave, const nfe::TDetCollectionItem& det,
                                   const TVendaDevolvida& venda);
    // The warning of a returned item that takes no credit because its sale
    // does not decide: the document, the item, why, and what to do.
    void AvisaDevolucaoSemCredito(const nfe::TNFe& NFe, const QString& chave, const nfe::TDetCollectionItem& det,
                                  const TVendaDevolvida& venda);
    // A warning of a returned item: the document, the item, then `texto`.
    void AvisaItemDevolvido(const QString& titulo, const nfe::TNFe& NFe, const QString& chave,
                            const nfe::TDetCollectionItem& det, const QString& texto);
    // Once per return and sale: the warning of a return whose emitter is not
    // the customer of a sale it draws on (a sale naming a customer).
    void AvisaOutroParticipante(const nfe::TNFe& NFe, const QString& chave, const TVendaDevolvida& venda);

    // ---- every regime ----
    // 0000, 0001, 0100 and 0110 (with 0111) of the company, from the store of
    // 0000 (m_loja when it runs), after every store's blocks.
    void Gera_Abertura_Bloco_0();
    // The 0140 of the store m_loja with its participants (0150, from the
    // store's blocks C and A), units and items (Gera_Registro_0200_190).
    void Gera_Estabelecimento();
    void Gera_Registro_0200_190();
    // 0500, after every other block: only when the store has an account and
    // a record of the file names it.
    void Gera_Registro_0500();
    // The account a record names in COD_CTA: the store's, the dispensation
    // text when its field holds that, empty when it has none. Every block
    // takes it from here, so that 0500 is written exactly when the file
    // names an account.
    QString ContaDoRegistro();
    // 0110 COD_TIPO_CONT from block M, once it is written: "2" when an
    // M210/M610 is of a differentiated or per-unit rate (02, 03, 52, 53).
    void Define_Tipo_Contribuicao();
    // 1001 of the file; the consolidated regime's 1900 come store by store
    // (Gera_1900_Da_Loja, after the store's block F).
    void Gera_Bloco_1();
    void Gera_1900_Da_Loja();
    // Block M: the consolidated computation from block F's groups, or the
    // detailed regimes' one (in its own file).
    void Gera_Bloco_M();
    void Gera_Bloco_M_Consolidado();
    void Gera_Bloco_M_Detalhado();

    // ---- block M writers that both regimes share ----

    // The nature of a receipt by the code's official table: for "04" the
    // store's M410 (PIS) or M810 (COFINS) code, for "06" "219" (of the
    // zero-rate table, whatever the product), for an export of services
    // under "08" kNaturezaExportacaoServicos, for any other receipt of "07",
    // "08" or "09" the generic "999" of the code's table; any other code
    // gives an empty text.
    QString NaturezaDaReceita(const QString& cst, bool cofins, bool exportacaoServicos) const;
    // One M400 per PIS code (in code order) with the sum of its receipts and
    // one M410 per nature under it, then the same for COFINS in M800/M810.
    // Receipts whose sum is not above zero are left out; an empty nature is
    // written empty and logged by code, a generic one logged with its amount.
    void Gera_Receitas_Sem_Incidencia(const QList<TReceitaSemIncidencia>& pis,
                                      const QList<TReceitaSemIncidencia>& cofins);
    // M205 and M605 with the store's revenue codes: `numCampo` is the field
    // of M200/M600 the debit belongs to ("12": the cumulative contribution to
    // pay). An empty code, and a code of the other regime's contributions,
    // is logged, naming the window where it is set.
    void Gera_Receitas_M205_M605(const QString& numCampo, const platform::Currency& pis,
                                 const platform::Currency& cofins);
    // The amounts of M200/M600: every field zero but the cumulative
    // contribution of the period, the one to pay and the total to pay.
    static void TotaisCumulativos(contrib::TCamposTotalContribuicao& r, const platform::Currency& contribuicao);
    // M210/M610 of the basic rate without their own rate fields: the gross
    // receipt, the base and the contribution.
    static void ContribuicaoCumulativa(contrib::TCamposContribuicao& r, const platform::Currency& receita,
                                       const platform::Currency& base, const platform::Currency& contribuicao);

    // ---- stored documents, read once per run for every block ----

    // Reads every stored row of the period once, parsing each text with the
    // reader it needs, into m_documentos. `porNFe`, when given, sees each
    // parsed NF-e of a row of block C with its record as it is read, in the
    // order block C writes them; a text that cannot be read comes as null
    // (its message raised there).
    using TLeitorNFe = std::function<void(const TDocumentoLido&, const nfe::TNFe*, const TNFeLida*)>;
    void LeDocumentos(const TLeitorNFe& porNFe = {});
    // The rows that satisfy `filtro`, shown as the progress gauge's maximum.
    template <typename F> int MostraProgressoDe(F filtro) {
        int n = 0;
        for (const TDocumentoLido& d : m_documentos)
            n += filtro(d) ? 1 : 0;
        m_acomp->MostraProgresso(n);
        return n;
    }

    // Sets the run's NFS-e component up, so that a provider that cannot be
    // set up fails the run before its documents are read (the readers of
    // the month's rows set up their own alike, and read the NFS-e).
    void ConfiguraNFSe();
    // The NF-e list of the walk's current row (its stored NF-e/NFC-e text,
    // read ahead); a text that cannot be read or holds no NF-e raises
    // EDocumentoGeracao naming the row.
    nfe::TNotasFiscais& CarregaNFe(geracao::TLinhasAdiante& leitura, const geracao::TLinhaDoMes& linha);

    // ---- CdsF550 and Cds1900, filled for blocks F and 1 ----
    enum class TAgrupamentoF550 {
        BlocoF, // bases zero for codes without a base
        Bloco1, // the series also keys a group; documents are counted
    };
    struct TGrupoF550 {
        contrib::TCstPis CST_PIS = contrib::TCstPis::stpisNenhum;
        contrib::TCstCofins CST_COFINS = contrib::TCstCofins::stcofinsNenhum;
        double VL_REC_COMP = 0;
        double VL_DESC = 0; // the unconditional discounts, of PIS and COFINS alike
        double VL_BC_PIS = 0;
        double VL_BC_COFINS = 0;
        double ALIQ_PIS = 0;
        double ALIQ_COFINS = 0;
        QString COD_MOD;
        int CFOP = 0;
        QString COD_CTA;
        QString INFO_COMPL;
        int SERIE = 0;
        int QTD = 0;
        bool EXPORTACAO = false; // the NFS-e of an export of services
    };
    // Empties CdsF550 and Cds1900 and fills both, in one pass, from the
    // authorised issued documents of the period: each item joins its block
    // F group and its block 1 group.
    void AgrupaDocumentosEmitidos();
    // A group of CdsF550 or Cds1900.
    TGrupoF550 GrupoF550(const platform::TWorkTable& t, int linha) const;
    struct TColunasF550;

    void log(const QString& separador, const QString& texto);

    QSqlDatabase m_db;
    TAcompanhamentoGeracao m_semAcompanhamento;
    TAcompanhamentoGeracao* m_acomp;
    geracao::TLogGeracao m_registro; // every line of the run, its warnings counted
    nfse::TAjustesNFSe m_ajustesNFSe;
    std::unique_ptr<contrib::TSPEDPisCofins> m_sped;
    std::unique_ptr<nfse::TNFSeX> m_nfse;
    TOpcoesGeracaoPisCofins m_opcoes;
    TLojaGeracaoPisCofins m_loja;
    TEmpresaPisCofins m_empresa;
    // Whether the store's own establishment registers of blocks C, A and F
    // were opened (C010, A010, F010: only a store with documents in the
    // block gets one).
    bool m_abertoC = false;
    bool m_abertoA = false;
    bool m_abertoF = false;
    // Block C's look-ups, read once per run.
    std::shared_ptr<const TConversoesBlocoC> m_conversoes;
    geracao::TValidacaoGeracao m_validacao;
    platform::TDateTime m_dtIni = 0;
    platform::TDateTime m_dtFin = 0;
    bool m_contaNomeada = false; // a record of this run named the store's account
    // ContaDoRegistro's answer for the account field it was worked out from:
    // the blocks ask for it at every line.
    struct TContaDoRegistro {
        QString Campo;
        QString Conta;
        bool Dispensa = false;
    };
    std::optional<TContaDoRegistro> m_contaDoRegistro;
    // The PIS/COFINS credit balances this month leaves (block M), stored
    // once its file is written whole (GravaSaldosDoPeriodo).
    QList<registers::TSaldoPeriodo> m_saldosDoPeriodo;
    void GravaSaldosDoPeriodo();
    // Writes the file, then lets the month's documents (m_documentos) go
    // while the period's balances are stored (GravaSaldosDoPeriodo).
    void EscreveArquivoSemDocumentos();
    // The month's stored rows of the run (LeDocumentos), emptied when it ends.
    std::vector<TDocumentoLido> m_documentos;
    // The received CFOPs of the run without a conversion row (block C).
    geracao::TCfopsSemConversao m_semConversao;
    // The lines block C gave customers' returns' items, by "key|nItem", for
    // C190; the returns warned of another party, by "return key|sale key".
    QHash<QString, TLinhaDevolucao> m_devolucoesDeClientes;
    QSet<QString> m_outrosParticipantes;
    // The sales the returns of the run answer and what their draws leave.
    TSaldosDevolucoes m_devolucoes;
};

} // namespace pis_cofins
