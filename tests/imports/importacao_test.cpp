// The NF-e/NFC-e folder imports against a real embedded Firebird database and
// real files in a temporary folder.

#include "nfeteste.h"

#include "imports/importacaonfe.h"
#include "nfe/notasfiscais.h"
#include "platform/errors.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QDate>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace importacao;
using namespace nfeteste;
using testsupport::ScriptedUI;

namespace {

// The start lines carry their own prefix, since the prefix is part of what the log is compared
// with: ": " for the two ICMS/IPI imports and "- " for the PIS/COFINS one. A test that compares
// the whole log expects one of these as its first entry.
const QString kInicioEntrada = QStringLiteral(": Processo iniciado... SPED ICMS/IPI importação XMLs de entrada");
const QString kInicioSaida = QStringLiteral(": Processo iniciado... SPED ICMS/IPI importação XMLs de saída");
const QString kInicioPis = QStringLiteral("- Processo iniciado...Sped PIS/COFINS Importação XML de saída");
// The end texts have no prefix because each is expected twice: in the log behind ": " or "- ", and
// bare in the message box. The two for "Saída" also serve the PIS/COFINS import, which ends with
// the same words and differs only in its prefix.
const QString kFimEntrada = QStringLiteral("Processo concluido...XMLs entrada importado com sucesso");
const QString kFimSaida = QStringLiteral("Processo concluido...XMLs de Saída importado com sucesso");
const QString kFimEntradaErros = QStringLiteral("Processo concluido...XMLs entrada importado com erros");
const QString kFimSaidaErros = QStringLiteral("Processo concluido...XMLs de Saída importado com erros");
// Expected exactly as it stands, with a dash and no space, also in runs whose other lines start
// with ": ". It must therefore not go through E(). It comes right before the end line of a run
// that was refused or had errors, and is the last line when a database error ends the run.
const QString kErros = QStringLiteral("-Processo concluido com erros");
// The end text of a refused run. It is expected in the log alone: the refused cases of the table
// have an empty list of message boxes.
const QString kEncerradaEntrada =
    QStringLiteral("Processo encerrado com erros... SPED ICMS/IPI importação XMLs de entrada");
const QString kEncerradaSaida =
    QStringLiteral("Processo encerrado com erros... SPED ICMS/IPI importação XMLs de saída");

// One file of a case folder: a document (its first half when `cortado`, of
// purpose `finNFe` when set), or raw bytes when `bruto` is set (an empty file
// too).
struct Arquivo {
    // The names decide the order of the expected results: the walk goes by name, so rows, error
    // lines and the file a refusal stops at follow from them. The cases number their files, or use
    // letters, for this reason.
    QString nome;
    Documento doc;
    // Unset and empty mean different things here. `{}` leaves it unset and the file is built from
    // `doc`, while `QByteArray()` sets it and gives a file of zero bytes, as 5-vazio.xml needs.
    std::optional<QByteArray> bruto;
    bool cortado = false;
    // The purpose code as text, put in place of the purpose 1 that the assembled XML carries. Null
    // keeps the XML as assembled.
    const char* finNFe = nullptr;
};

// Gives the text without its prefix, so that the same helper serves the ": " runs, through E(),
// and the "- " runs of PIS/COFINS.
QString leitura(const QString& arquivo, const QString& erro) {
    return QStringLiteral("Erro na leitura do arquivo ") + arquivo + QStringLiteral(": ") + erro;
}

// A file of events none of which applied.
QString semEfeito(const QString& arquivo, const QString& motivo) {
    // This line speaks of the file, and follows the one that speaks of the event. A file with a
    // single event that could not be applied is thus expected to leave two lines in the log, but
    // counts as one file not imported.
    return QStringLiteral("Arquivo ") + arquivo + QStringLiteral(" não aplicado: ") + motivo;
}

// The refusal of a document of a purpose the model has no member for.
QString finalidade(const Documento& d, const char* codigo, const char* nome) {
    // `codigo` and `nome` must be given as a matching pair, such as "5" with "nota de crédito".
    // The name is decoded as UTF-8 because it has accents, while the code is plain ASCII. The
    // result is the reason alone: leitura() puts the file's name before it.
    return QStringLiteral("a NF-e nº ") + QString::number(d.nNF) + QStringLiteral(" (chave ") + chave(d) +
           QStringLiteral(") é de finalidade ") + QLatin1String(codigo) + QStringLiteral(" (") +
           QString::fromUtf8(nome) + QStringLiteral("), que o sistema não escritura: o documento não foi importado");
}

// The two reasons split unreadable files by how far the reading got. A PDF, a plain text, an empty
// file or an NF-e cut in half is malformed; a well-formed XML of another kind, such as a CompNfse,
// is read to its end and found to hold no NF-e.
const QString kMalformado = QStringLiteral("XML malformado");
const QString kSemNFe = QStringLiteral("o arquivo não contém NF-e");

// The end text of an import with its counts.
QString comContagem(const QString& fim, const char* contagem) {
    // The counts come as UTF-8 literals because they hold accented words such as "já" and "não",
    // which a Latin-1 conversion would garble.
    return fim + QStringLiteral(": ") + QString::fromUtf8(contagem);
}

// The start of a PDF file, binary bytes included.
const char kPdfBytes[] = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                         "2 0 obj\n<< /Length 9 >>\nstream\n\x00\x01\x02<\xFF\nendstream\nendobj\n%%EOF\n";
// The length is passed because the bytes include a zero: built from the pointer alone, the array
// would end there and lose the rest of the PDF. The 1 taken off is the terminator the compiler
// adds to the literal.
const QByteArray kPdf(kPdfBytes, sizeof(kPdfBytes) - 1);

// One row of the table behind GravaRegistraEMostra. The files are written once and the folder is
// then imported once per entry of `lojas`. The result, log and message boxes are those of the last
// run, but the stored rows are those of all the runs together, so {1, 1} with two files expects "0
// documentos gravados, 2 já gravados" and still two rows.
struct Caso {
    const char* nome;
    TTipoImportacao tipo;
    std::vector<Arquivo> arquivos;
    // {1, 1} imports the same folder again into one store and must add nothing; {1, 2} gives it to
    // two stores, and each must get rows of its own. The list cannot be empty, or no import would
    // run and the checks would have nothing to look at.
    std::vector<int> lojas;         // one run per store number
    TResultadoImportacao resultado; // of the last run
    QStringList linhas;             // log of the last run, without date and time
    QStringList mensagens;          // message boxes of the last run
    QStringList linhasGravadas;     // Origem|Modelo|Numero|Situacao|CNPJ_CPF|Loja in insertion order
    // When true no file is queued for the dialog, which is how the user's cancel is played. The
    // run must then leave the start line alone in the log, with no box and no row.
    bool cancela = false;
};

// GoogleTest picks this overload up when it prints the parameter of a failed case. The short name
// takes the place of a dump of the struct's bytes.
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

// With its defaults this is a purchase: issued by supplier A and addressed to the store. Swapping
// the two parties, as saida() does, makes it a document of the store's own.
Documento doc(int nNF, QString emitente = kFornecedorA, QString dest = kLoja) {
    Documento d;
    d.nNF = nNF;
    d.emitente = std::move(emitente);
    d.dest = std::move(dest);
    return d;
}

// Takes the document by value, so the one passed in is left as it was and a case can derive
// several from one base. In the table, a `cStat` of 100 or 150 is stored as AUTORIZADA; 101 and
// 110 become CANCELADA and DENEGADA on the outgoing side, while a received NF-e with 101 is named
// in the log and not stored. Zero stands for an NF-e without protocol, which refuses the import.
Documento com(Documento d, int mod, int serie, int cStat, int tpNF = 1) {
    d.mod = mod;
    d.serie = serie;
    d.cStat = cStat;
    d.tpNF = tpNF;
    return d;
}

// The store is the issuer here, but that alone does not make the row "Saida": with `tpNF` 0, or
// with the store as its own recipient, the table expects "Entrada". An empty `dest` gives the
// NFC-e sold without a CPF.
Documento saida(int nNF, QString dest = kCliente) {
    return doc(nNF, kLoja, std::move(dest));
}

// The order of the fields must be that of the SELECT in linhasGravadas(), as the two strings are
// compared whole. NF-e 7 of supplier A in store 2 gives "Entrada|55|7|AUTORIZADA|", then the
// supplier's number, then "|2".
QString linha(const QString& origem, int mod, int numero, const QString& situacao, const QString& cnpj, int loja = 1) {
    return QStringList{origem, QString::number(mod), QString::number(numero), situacao, cnpj, QString::number(loja)}
        .join(QLatin1Char('|'));
}

// Adds the prefix of the ICMS/IPI imports. The PIS/COFINS cases write their "- " out instead, and
// kErros and the start lines take nothing.
QString E(const QString& t) {
    return QStringLiteral(": ") + t;
}

// The counts of a case must add up to its files. In
// "arquivos_ruins_entre_bons_importada_duas_vezes" there are 8: three good ones, already stored by
// the first run, and five not imported, namely four malformed and one with just an event. That
// event's lines come after the read errors although 0-evento.xml is first by name, because events
// are applied when the walk is over. A refused document is different from a bad file: it stops the
// walk, while a bad file is passed over.
std::vector<Caso> casos() {
    const QString aut = QStringLiteral("AUTORIZADA");
    const QString ent = QStringLiteral("Entrada");
    const QString sai = QStringLiteral("Saida");
    const QString semCpf;
    const Documento cancelada = com(doc(3), 55, 1, 101);
    return {
        {"pasta_importada_duas_vezes",
         TTipoImportacao::Entrada,
         {{"a.xml", doc(1), {}}, {"b.xml", doc(2), {}}},
         {1, 1},
         TResultadoImportacao::Sucesso,
         {kInicioEntrada,
          E(comContagem(kFimEntrada,
                        "2 arquivos na pasta: 0 documentos gravados, 2 já gravados, 0 arquivos não importados"))},
         {comContagem(kFimEntrada,
                      "2 arquivos na pasta: 0 documentos gravados, 2 já gravados, 0 arquivos não importados")},
         {linha(ent, 55, 1, aut, kFornecedorA), linha(ent, 55, 2, aut, kFornecedorA)}},
        {"mesmo_numero_dois_fornecedores_e_duas_lojas",
         TTipoImportacao::Entrada,
         {{"a.xml", doc(7), {}}, {"b.xml", doc(7, kFornecedorB), {}}},
         {1, 2},
         TResultadoImportacao::Sucesso,
         {kInicioEntrada,
          E(comContagem(kFimEntrada,
                        "2 arquivos na pasta: 2 documentos gravados, 0 já gravados, 0 arquivos não importados"))},
         {comContagem(kFimEntrada,
                      "2 arquivos na pasta: 2 documentos gravados, 0 já gravados, 0 arquivos não importados")},
         {linha(ent, 55, 7, aut, kFornecedorA), linha(ent, 55, 7, aut, kFornecedorB),
          linha(ent, 55, 7, aut, kFornecedorA, 2), linha(ent, 55, 7, aut, kFornecedorB, 2)}},
        {"mesmo_fornecedor_duas_series",
         TTipoImportacao::Entrada,
         {{"a.xml", com(doc(5), 55, 1, 100), {}}, {"b.xml", com(doc(5), 55, 2, 100), {}}},
         {1, 1},
         TResultadoImportacao::Sucesso,
         {kInicioEntrada,
          E(comContagem(kFimEntrada,
                        "2 arquivos na pasta: 0 documentos gravados, 2 já gravados, 0 arquivos não importados"))},
         {comContagem(kFimEntrada,
                      "2 arquivos na pasta: 0 documentos gravados, 2 já gravados, 0 arquivos não importados")},
         {linha(ent, 55, 5, aut, kFornecedorA), linha(ent, 55, 5, aut, kFornecedorA)}},
        {"entrada_cstat_150_e_101",
         TTipoImportacao::Entrada,
         {{"a.xml", com(doc(1), 55, 1, 150), {}}, {"b.xml", cancelada, {}}},
         {1},
         TResultadoImportacao::Sucesso,
         {kInicioEntrada,
          E(QStringLiteral("NF-e recebida cancelada, não importada: modelo 55, série 1, número 3, chave ") +
            chave(cancelada) + QStringLiteral(", emitida em 15/01/2024")),
          E(comContagem(kFimEntrada,
                        "2 arquivos na pasta: 1 documento gravado, 0 já gravados, 1 NF-e recebida cancelada "
                        "ou denegada, 0 arquivos não importados"))},
         {comContagem(kFimEntrada,
                      "2 arquivos na pasta: 1 documento gravado, 0 já gravados, 1 NF-e recebida cancelada ou "
                      "denegada, 0 arquivos não importados")},
         {linha(ent, 55, 1, aut, kFornecedorA)}},
        {"entrada_emitida_pela_loja_para_si",
         TTipoImportacao::Entrada,
         {{"a.xml", doc(9, kLoja, kLoja), {}}},
         {1},
         TResultadoImportacao::Sucesso,
         {kInicioEntrada,
          E(comContagem(kFimEntrada,
                        "1 arquivo na pasta: 1 documento gravado, 0 já gravados, 0 arquivos não importados"))},
         {comContagem(kFimEntrada,
                      "1 arquivo na pasta: 1 documento gravado, 0 já gravados, 0 arquivos não importados")},
         {linha(ent, 55, 9, aut, kLoja)}},
        {"saida_na_entrada_terceiro_recusado",
         TTipoImportacao::Entrada,
         {{"01.xml", doc(1), {}}, {"02.XML", doc(2), {}}, {"03.xml", saida(3), {}}, {"04.xml", doc(4), {}}},
         {1},
         TResultadoImportacao::Recusada,
         {kInicioEntrada,
          E(QStringLiteral("Atenção! NF-e/NFC-e de saída na importação de entrada - Chave: ") + chave(saida(3))),
          E(QStringLiteral("A importação parou no arquivo 03.xml, que não foi gravado.")), kErros,
          E(kEncerradaEntrada + QStringLiteral(": 3 de 4 arquivos da pasta lidos: 2 documentos gravados, 0 já "
                                               "gravados, 1 arquivo não importado")),
          E(QStringLiteral("O resto não foi lido: o arquivo seguinte da pasta. Corrija o arquivo 03.xml ou tire-o da "
                           "pasta e importe a pasta de novo (os já gravados não se repetem)."))},
         {},
         {linha(ent, 55, 1, aut, kFornecedorA), linha(ent, 55, 2, aut, kFornecedorA)}},
        {"entrada_sem_protocolo",
         TTipoImportacao::Entrada,
         {{"a.xml", com(doc(1), 55, 1, 0), {}}},
         {1},
         TResultadoImportacao::Recusada,
         {kInicioEntrada,
          E(QStringLiteral("Atenção! NF-e sem tag de autorização no xml - Chave: ") + chave(com(doc(1), 55, 1, 0))),
          E(QStringLiteral("A importação parou no arquivo a.xml, que não foi gravado.")), kErros,
          E(kEncerradaEntrada + QStringLiteral(": 1 arquivo na pasta: 0 documentos gravados, 0 já gravados, 1 arquivo "
                                               "não importado"))},
         {},
         {}},
        {"saida_modelos_55_e_65_mesmo_numero",
         TTipoImportacao::Saida,
         {{"a.xml", saida(4), {}},
          {"b.xml", com(saida(4), 65, 1, 100), {}},
          {"c.xml", com(saida(5), 55, 1, 101), {}},
          {"d.xml", com(saida(6), 55, 1, 110), {}}},
         {1, 1},
         TResultadoImportacao::Sucesso,
         {kInicioSaida,
          E(comContagem(kFimSaida,
                        "4 arquivos na pasta: 0 documentos gravados, 4 já gravados, 0 arquivos não importados"))},
         {comContagem(kFimSaida,
                      "4 arquivos na pasta: 0 documentos gravados, 4 já gravados, 0 arquivos não importados")},
         {linha(sai, 55, 4, aut, kCliente), linha(sai, 65, 4, aut, kCliente),
          linha(sai, 55, 5, QStringLiteral("CANCELADA"), kCliente),
          linha(sai, 55, 6, QStringLiteral("DENEGADA"), kCliente)}},
        {"nfce_de_dois_caixas_sem_cpf",
         TTipoImportacao::Saida,
         {{"a.xml", com(saida(8, semCpf), 65, 1, 100), {}}, {"b.xml", com(saida(8, semCpf), 65, 2, 100), {}}},
         {1, 1},
         TResultadoImportacao::Sucesso,
         {kInicioSaida,
          E(comContagem(kFimSaida,
                        "2 arquivos na pasta: 0 documentos gravados, 2 já gravados, 0 arquivos não importados"))},
         {comContagem(kFimSaida,
                      "2 arquivos na pasta: 0 documentos gravados, 2 já gravados, 0 arquivos não importados")},
         {linha(sai, 65, 8, aut, semCpf), linha(sai, 65, 8, aut, semCpf)}},
        {"saida_tpnf_entrada_e_para_si",
         TTipoImportacao::Saida,
         {{"a.xml", com(saida(10), 55, 1, 100, 0), {}}, {"b.xml", saida(11, kLoja), {}}},
         {1},
         TResultadoImportacao::Sucesso,
         {kInicioSaida,
          E(comContagem(kFimSaida,
                        "2 arquivos na pasta: 2 documentos gravados, 0 já gravados, 0 arquivos não importados"))},
         {comContagem(kFimSaida,
                      "2 arquivos na pasta: 2 documentos gravados, 0 já gravados, 0 arquivos não importados")},
         {linha(ent, 55, 10, aut, kCliente), linha(ent, 55, 11, aut, kLoja)}},
        {"entrada_na_saida_recusada",
         TTipoImportacao::Saida,
         {{"a.xml", doc(12), {}}},
         {1},
         TResultadoImportacao::Recusada,
         {kInicioSaida,
          E(QStringLiteral("Atenção! NF-e/NFC-e de entrada na importação de saída - Chave: ") + chave(doc(12))),
          E(QStringLiteral("A importação parou no arquivo a.xml, que não foi gravado.")), kErros,
          E(kEncerradaSaida + QStringLiteral(": 1 arquivo na pasta: 0 documentos gravados, 0 já gravados, 1 arquivo "
                                             "não importado"))},
         {},
         {}},
        {"saida_pis_sem_protocolo",
         TTipoImportacao::SaidaPis,
         {{"a.xml", saida(13), {}}, {"b.xml", com(saida(14), 65, 1, 0), {}}},
         {1},
         TResultadoImportacao::Recusada,
         {kInicioPis,
          QStringLiteral("- Atenção! NF-e/NFC-e sem tag de autorização no xml - Chave: ") +
              chave(com(saida(14), 65, 1, 0)),
          QStringLiteral("- ") + QStringLiteral("A importação parou no arquivo b.xml, que não foi gravado."), kErros,
          QStringLiteral("- Processo encerrado com erros... Sped PIS/COFINS Importação XML de saída: 2 arquivos na "
                         "pasta: 1 documento gravado, 0 já gravados, 1 arquivo não importado")},
         {},
         {linha(sai, 55, 13, aut, kCliente)}},
        {"saida_pis_sucesso",
         TTipoImportacao::SaidaPis,
         {{"a.xml", saida(15), {}}},
         {1},
         TResultadoImportacao::Sucesso,
         {kInicioPis,
          QStringLiteral("- ") +
              comContagem(kFimSaida,
                          "1 arquivo na pasta: 1 documento gravado, 0 já gravados, 0 arquivos não importados")},
         {comContagem(kFimSaida, "1 arquivo na pasta: 1 documento gravado, 0 já gravados, 0 arquivos não importados")},
         {linha(sai, 55, 15, aut, kCliente)}},
        {"pasta_sem_xml",
         TTipoImportacao::Entrada,
         {{"leia.txt", {}, "nada"}},
         {1},
         TResultadoImportacao::Sucesso,
         {kInicioEntrada,
          E(comContagem(kFimEntrada,
                        "0 arquivos na pasta: 0 documentos gravados, 0 já gravados, 0 arquivos não importados"))},
         {comContagem(kFimEntrada,
                      "0 arquivos na pasta: 0 documentos gravados, 0 já gravados, 0 arquivos não importados")},
         {}},
        {"arquivo_sem_nfe",
         TTipoImportacao::Entrada,
         {{"a.xml", doc(1), {}},
          {"b.xml", {}, "<?xml version=\"1.0\"?><CompNfse><Nfse/></CompNfse>"},
          {"c.xml", doc(2), {}}},
         {1},
         TResultadoImportacao::ComErros,
         {kInicioEntrada, E(leitura("b.xml", kSemNFe)), kErros,
          E(comContagem(kFimEntradaErros,
                        "3 arquivos na pasta: 2 documentos gravados, 0 já gravados, 1 arquivo não importado"))},
         {comContagem(kFimEntradaErros,
                      "3 arquivos na pasta: 2 documentos gravados, 0 já gravados, 1 arquivo não importado") +
          QStringLiteral("\n1 arquivo não foi importado: veja os erros na aba Mensagens.")},
         {linha(ent, 55, 1, aut, kFornecedorA), linha(ent, 55, 2, aut, kFornecedorA)}},
        {"nfe_sem_id",
         TTipoImportacao::Saida,
         {{"a.xml", saida(1), {}},
          {"b.xml", {}, "<nfeProc versao=\"4.00\"><NFe><infNFe versao=\"4.00\"><ide/></infNFe></NFe></nfeProc>"},
          {"c.xml", saida(2), {}}},
         {1},
         TResultadoImportacao::ComErros,
         {kInicioSaida, E(leitura("b.xml", QStringLiteral("Não encontrei o atributo: Id"))), kErros,
          E(comContagem(kFimSaidaErros,
                        "3 arquivos na pasta: 2 documentos gravados, 0 já gravados, 1 arquivo não importado"))},
         {comContagem(kFimSaidaErros,
                      "3 arquivos na pasta: 2 documentos gravados, 0 já gravados, 1 arquivo não importado") +
          QStringLiteral("\n1 arquivo não foi importado: veja os erros na aba Mensagens.")},
         {linha(sai, 55, 1, aut, kCliente), linha(sai, 55, 2, aut, kCliente)}},
        {"arquivos_ruins_entre_bons_importada_duas_vezes",
         TTipoImportacao::Entrada,
         {{"0-evento.xml", {}, eventoCancelamento(doc(9))},
          {"1.xml", doc(1), {}},
          {"2-boleto.xml", {}, kPdf},
          {"3.xml", doc(2), {}},
          {"4-cortado.xml", doc(3), {}, true},
          {"5-vazio.xml", {}, QByteArray()},
          {"6.XML", doc(4), {}},
          {"7-texto.xml", {}, "nota fiscal 7"}},
         {1, 1},
         TResultadoImportacao::ComErros,
         {kInicioEntrada, E(leitura("2-boleto.xml", kMalformado)), E(leitura("4-cortado.xml", kMalformado)),
          E(leitura("5-vazio.xml", kMalformado)), E(leitura("7-texto.xml", kMalformado)),
          E(QStringLiteral("Evento do arquivo 0-evento.xml não aplicado - Chave: ") + chave(doc(9)) +
            QStringLiteral(": a NF-e não está importada nesta loja")),
          E(semEfeito("0-evento.xml", QStringLiteral("o arquivo só traz um evento, que não foi aplicado"))), kErros,
          E(comContagem(kFimEntradaErros, "8 arquivos na pasta: 0 documentos gravados, 3 já gravados, 5 arquivos não "
                                          "importados; eventos: 1 evento não aplicado"))},
         {comContagem(kFimEntradaErros, "8 arquivos na pasta: 0 documentos gravados, 3 já gravados, 5 arquivos não "
                                        "importados; eventos: 1 evento não aplicado") +
          QStringLiteral("\n5 arquivos não foram importados: veja os erros na aba Mensagens.")},
         {linha(ent, 55, 1, aut, kFornecedorA), linha(ent, 55, 2, aut, kFornecedorA),
          linha(ent, 55, 4, aut, kFornecedorA)}},
        {"saida_pis_com_arquivo_ruim",
         TTipoImportacao::SaidaPis,
         {{"a.xml", {}, "<nfeProc><NFe><infNFe Id=\"NFe1\">"}, {"b.xml", saida(16), {}}},
         {1},
         TResultadoImportacao::ComErros,
         {kInicioPis, QStringLiteral("- ") + leitura("a.xml", kMalformado), kErros,
          QStringLiteral("- ") +
              comContagem(kFimSaidaErros,
                          "2 arquivos na pasta: 1 documento gravado, 0 já gravados, 1 arquivo não importado")},
         {comContagem(kFimSaidaErros,
                      "2 arquivos na pasta: 1 documento gravado, 0 já gravados, 1 arquivo não importado") +
          QStringLiteral("\n1 arquivo não foi importado: veja os erros na aba Mensagens.")},
         {linha(sai, 55, 16, aut, kCliente)}},
        {"nota_de_credito_na_entrada_passada_por_cima",
         TTipoImportacao::Entrada,
         {{"a.xml", doc(1), {}}, {"b.xml", doc(2), {}, false, "5"}, {"c.xml", doc(3), {}}},
         {1},
         TResultadoImportacao::ComErros,
         {kInicioEntrada, E(leitura("b.xml", finalidade(doc(2), "5", "nota de crédito"))), kErros,
          E(comContagem(kFimEntradaErros,
                        "3 arquivos na pasta: 2 documentos gravados, 0 já gravados, 1 arquivo não importado"))},
         {comContagem(kFimEntradaErros,
                      "3 arquivos na pasta: 2 documentos gravados, 0 já gravados, 1 arquivo não importado") +
          QStringLiteral("\n1 arquivo não foi importado: veja os erros na aba Mensagens.")},
         {linha(ent, 55, 1, aut, kFornecedorA), linha(ent, 55, 3, aut, kFornecedorA)}},
        {"nota_de_debito_na_saida_passada_por_cima",
         TTipoImportacao::Saida,
         {{"a.xml", saida(21), {}, false, "6"}, {"b.xml", saida(22), {}, false, "4"}},
         {1},
         TResultadoImportacao::ComErros,
         {kInicioSaida, E(leitura("a.xml", finalidade(saida(21), "6", "nota de débito"))), kErros,
          E(comContagem(kFimSaidaErros,
                        "2 arquivos na pasta: 1 documento gravado, 0 já gravados, 1 arquivo não importado"))},
         {comContagem(kFimSaidaErros,
                      "2 arquivos na pasta: 1 documento gravado, 0 já gravados, 1 arquivo não importado") +
          QStringLiteral("\n1 arquivo não foi importado: veja os erros na aba Mensagens.")},
         {linha(sai, 55, 22, aut, kCliente)}},
        {"dialogo_cancelado",
         TTipoImportacao::Entrada,
         {{"a.xml", doc(1), {}}},
         {1},
         TResultadoImportacao::Cancelada,
         {kInicioEntrada},
         {},
         {},
         true},
    };
}

// GoogleTest builds a new fixture for each case, so each has a folder and a database object of its
// own. Nothing here empties the table: the row checks count on it being empty at the start.
class Importacao : public ::testing::TestWithParam<Caso> {
protected:
    // The scripted interface is reached through a shared instance that outlives the fixture.
    // Without the reset, messages and queued dialog answers of an earlier test would show up in
    // this one.
    void SetUp() override { ScriptedUI::current().reset(); }
    testsupport::FirebirdTestDb banco;
    QTemporaryDir pasta;
    // QUORIX_TEST_DIR has to be a string literal, since it is joined with "/fixtures" when the
    // code is compiled.
    Modelos modelos{QStringLiteral(QUORIX_TEST_DIR "/fixtures")};
};

// Empties the stored-document table between the cases of one test.
void limpaTabela(const testsupport::FirebirdTestDb& banco) {
    // Deletes the rows of all stores, so tests that loop over cases can use the same store and
    // document numbers again. Whether new rows go on from the old IDs does not matter:
    // linhasGravadas() sorts by ID but leaves it out of the text.
    QSqlQuery q(banco.db());
    EXPECT_TRUE(q.exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada")));
}

// Reads back every row of the table, whatever the store, so a row too many fails a test just as a
// missing one does. Sorting by ID gives the order in which the rows were inserted; without it the
// database could return them in any order and the list comparison would fail at random.
QStringList linhasGravadas(const testsupport::FirebirdTestDb& banco) {
    QStringList r;
    QSqlQuery q(banco.db());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT Origem, Modelo, Numero, Situacao, CNPJ_CPF, Loja FROM "
                                      "sped_nfe_nfce_nfse_importada ORDER BY ID")));
    // A NULL column turns into an empty text here, so a missing CPF compares equal to the empty
    // string linha() is given, whether it was stored as NULL or as ''.
    while (q.next()) {
        QStringList campos;
        // The limit is the number of columns selected above. A column added to the query needs
        // this limit and linha() changed along with it.
        for (int i = 0; i < 6; ++i)
            campos << q.value(i).toString();
        r << campos.join(QLatin1Char('|'));
    }
    return r;
}

// Writes the case's files, plays the user's choice in the file dialog, runs the whole command
// through Executa() once per store, and then compares everything it leaves behind: result, log,
// boxes, rows, gauge and message tab.
TEST_P(Importacao, GravaRegistraEMostra) {
    const Caso& c = GetParam();
    for (const Arquivo& a : c.arquivos) {
        // Raw bytes win over the document whenever they are set, even if they are empty.
        QByteArray dados = a.bruto ? *a.bruto : modelos.monta(a.doc);
        // Half of the bytes leaves elements open, so the file must be reported as malformed rather
        // than as an NF-e with missing data.
        if (a.cortado)
            dados.truncate(dados.size() / 2);
        // A replacement on the text of the XML: it has an effect only while the assembled document
        // holds exactly `<finNFe>1</finNFe>`. If the fixture changes, the document keeps its old
        // purpose, gets imported, and the case fails on its counts.
        if (a.finNFe)
            dados.replace("<finNFe>1</finNFe>", QByteArray("<finNFe>") + a.finNFe + "</finNFe>");
        grava(pasta.filePath(a.nome), dados);
    }
    ScriptedUI& ui = ScriptedUI::current();
    LogMemoria log;
    // One object serves all runs of the case, and so does the log. The checks after the loop
    // expect the last run alone, so Executa() has to start the log and the counts afresh: with two
    // runs of five bad files each, Ignorados() must be 5 and not 10.
    TImportacaoNFe importacao(banco.db(), log);
    TResultadoImportacao resultado{};
    for (int loja : c.lojas) {
        // The message boxes are kept by the scripted interface and not by the import, so the test
        // itself drops those of the run before.
        ui.messages.clear();
        // The dialog answers with a file, and the import takes the whole folder that file is in.
        // The first file of the case therefore stands for all of them. Each run uses up one
        // answer, which is why this is done inside the loop.
        if (!c.cancela)
            ui.files.push_back(pasta.filePath(c.arquivos.front().nome));
        resultado = importacao.Executa(c.tipo, {loja, kLoja}, QStringLiteral("/pasta/inicial"));
    }
    EXPECT_EQ(resultado, c.resultado);
    EXPECT_EQ(log.textos(), c.linhas);
    // each file not imported is named once, unread, of events that applied nothing or the refused one the
    // walk stopped at
    EXPECT_EQ(importacao.Ignorados(),
              c.linhas
                  .filter(QRegularExpression(QStringLiteral("^[-:] (Erro na leitura do arquivo |Arquivo .* não "
                                                            "aplicado: |A importação parou no arquivo )")))
                  .size());
    EXPECT_EQ(ui.texts(), c.mensagens);
    EXPECT_EQ(linhasGravadas(banco), c.linhasGravadas);
    // Holds for every way a run can end, refused and cancelled ones included: a gauge left visible
    // would look like an import still running.
    EXPECT_FALSE(log.gaugeVisivel);
    // errors, and lines that only inform, bring the message tab to the front
    EXPECT_EQ(log.abaMensagens, c.linhas.size() > 2);
    // The folder handed to Executa() is where the dialog must open. It does not exist and is not
    // what gets imported; that is settled by the file chosen. The check also covers the cancelled
    // case, in which the dialog was shown but gave no file.
    EXPECT_EQ(ui.fileDialogFolders.back(), QStringLiteral("/pasta/inicial"));
}

// A folder of files and a database for the cases outside the table.
class ImportacaoEntradas : public ::testing::Test {
protected:
    void SetUp() override { ScriptedUI::current().reset(); }
    // One database for the whole test, so a test that goes through several cases has to call
    // limpaTabela() between them.
    testsupport::FirebirdTestDb banco;
    QTemporaryDir pasta;
    const Modelos modelos{QStringLiteral(QUORIX_TEST_DIR "/fixtures")};
};

// Entries that are not regular files are named in the log without being
// read (a FIFO would block the read, a folder cannot be read), and the
// walk goes on.
TEST_F(ImportacaoEntradas, SoArquivosComunsSaoLidos) {
    grava(pasta.filePath(QStringLiteral("1.xml")), modelos.monta(doc(1)));
    // The folder's name ends in .xml on purpose: the walk must meet it as an entry, then tell by
    // its type that it is not a file.
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("2-pasta.xml")));
#ifdef Q_OS_UNIX
    // Nothing ever writes to this FIFO. Should the import open it for reading, the test would hang
    // here instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pasta.filePath(QStringLiteral("3-fifo.xml"))).constData(), 0600), 0);
    // The target is never created, so this is a broken link. The expected line names the full path
    // of the target, as that is what the user needs to find the cause.
    ASSERT_TRUE(QFile::link(pasta.filePath(QStringLiteral("nada")), pasta.filePath(QStringLiteral("4-link.xml"))));
#endif
    grava(pasta.filePath(QStringLiteral("5.xml")), modelos.monta(doc(5)));
    LogMemoria log;
    // ImportaPasta() does not write the start line; Executa() does so before calling on the
    // folder. Tests that go straight to ImportaPasta() log it themselves, so that the log compares
    // as in a real command.
    Registra(log, QStringLiteral(": "), TImportacaoNFe::LinhaInicial(TTipoImportacao::Entrada));
    TImportacaoNFe importacao(banco.db(), log);
    EXPECT_EQ(importacao.ImportaPasta(TTipoImportacao::Entrada, {1, kLoja}, pasta.path()),
              TResultadoImportacao::ComErros);
    // The two are 1.xml and 5.xml, the first and the last by name, which shows that the walk got
    // past all the entries between them.
    EXPECT_EQ(importacao.Gravados(), 2);
    QStringList linhas{kInicioEntrada, E(leitura(QStringLiteral("2-pasta.xml"),
                                                 QStringLiteral("é uma pasta, não um arquivo comum: não foi lido")))};
#ifdef Q_OS_UNIX
    // The gauge counts each entry of the folder as a step, also those that are not read: two
    // files, a folder, a FIFO and a link make 5.
    EXPECT_EQ(log.gaugeMaximo, 5);
    linhas << E(leitura(QStringLiteral("3-fifo.xml"),
                        QStringLiteral("é um pipe (FIFO), não um arquivo comum: não foi lido")))
           << E(leitura(QStringLiteral("4-link.xml"), QStringLiteral("é um link para %1, que não existe: não foi lido")
                                                          .arg(pasta.filePath(QStringLiteral("nada")))))
           << kErros
           << E(comContagem(kFimEntradaErros,
                            "5 arquivos na pasta: 2 documentos gravados, 0 já gravados, 3 arquivos não importados"));
#else
    // Without the FIFO and the link the folder has three entries, so two stored and one not
    // imported make up the count.
    linhas << kErros
           << E(comContagem(kFimEntradaErros,
                            "3 arquivos na pasta: 2 documentos gravados, 0 já gravados, 1 arquivo não importado"));
#endif
    EXPECT_EQ(log.textos(), linhas);
}

// A database error (here a supplier name longer than its column) names the
// file in the log and in the error, hides the gauge and shows the message
// tab; the rows stored before it stay.
TEST_F(ImportacaoEntradas, ErroDoBancoNomeiaOArquivo) {
    grava(pasta.filePath(QStringLiteral("a.xml")), modelos.monta(doc(1)));
    // The name of 300 characters does not fit its column, so the document is read without trouble
    // and the failure comes from the INSERT. That makes it a database error, which ends the
    // import, and not a bad file, which would be passed over.
    grava(pasta.filePath(QStringLiteral("b.xml")), comNome(modelos.monta(doc(2)), kFornecedorA, QByteArray(300, 'N')));
    grava(pasta.filePath(QStringLiteral("c.xml")), modelos.monta(doc(3)));
    LogMemoria log;
    log.LimpaLog();
    Registra(log, QStringLiteral(": "), TImportacaoNFe::LinhaInicial(TTipoImportacao::Entrada));
    TImportacaoNFe importacao(banco.db(), log);
    // Stays empty if nothing is thrown, and the check on how the text starts then fails. That is
    // why the try block needs no failure of its own.
    QString erro;
    try {
        importacao.ImportaPasta(TTipoImportacao::Entrada, {1, kLoja}, pasta.path());
    } catch (const platform::Exception& e) {
        erro = e.message();
    }
    const QString inicio = QStringLiteral("Erro ao gravar no banco de dados o arquivo b.xml: ");
    ASSERT_TRUE(erro.startsWith(inicio)) << erro.toStdString();
    EXPECT_GT(erro.size(), inicio.size()) << "the driver's text follows";
    // The same text is expected in the exception and in the log. No end line with counts follows:
    // the run was broken off, and kErros closes the log.
    EXPECT_EQ(log.textos(), (QStringList{kInicioEntrada, E(erro), kErros}));
    EXPECT_FALSE(log.gaugeVisivel);
    EXPECT_TRUE(log.abaMensagens);
    // The import itself shows no box for this error. It throws, and showing it is left to the
    // caller.
    EXPECT_TRUE(ScriptedUI::current().texts().isEmpty());
    // Only a.xml is there: b.xml failed whole and c.xml was not reached. The row of a.xml outlives
    // the error, so it is not undone together with the failed one.
    EXPECT_EQ(linhasGravadas(banco),
              QStringList{linha(QStringLiteral("Entrada"), 55, 1, QStringLiteral("AUTORIZADA"), kFornecedorA)});
}

// The line of a stored NF-e its cancellation reaches.
QString cancelada(const Documento& d) {
    // The emission date is fixed in the text, so this helper fits just the documents whose date is
    // the one the test models give them.
    return QStringLiteral("NF-e cancelada: modelo %1, série %2, número %3, chave %4, emitida em 15/01/2024, passou a "
                          "CANCELADA (se o mês já foi entregue, gere e entregue os arquivos dele de novo)")
        .arg(d.mod)
        .arg(d.serie)
        .arg(d.nNF)
        .arg(chave(d));
}

// Cancellation events before and after their NF-e in one folder, and one of
// an NF-e never imported: the stored rows become cancelled, each named and
// counted; the unknown one is a file not imported, and nothing is stored for
// it. A second import of the folder changes nothing, and says of each event
// that its NF-e is cancelled already.
TEST_F(ImportacaoEntradas, CancelamentoAntesEDepoisDaNota) {
    // Both directions run through the same steps. `parte` is the party expected in the stored row:
    // left empty it means each document's own issuer, which is needed for the received ones
    // because they come from two different suppliers.
    struct C {
        TTipoImportacao tipo;
        Documento antes, depois, nunca;
        QString origem, parte, inicio, fimErros;
    };
    const C casos[] = {
        {TTipoImportacao::Entrada, doc(31), doc(32, kFornecedorB), doc(39), QStringLiteral("Entrada"), QString(),
         kInicioEntrada, kFimEntradaErros},
        {TTipoImportacao::Saida, com(saida(31), 65, 1, 100), com(saida(32), 65, 2, 100), saida(39),
         QStringLiteral("Saida"), kCliente, kInicioSaida, kFimSaidaErros},
    };
    for (const C& c : casos) {
        QTemporaryDir dir;
        // The leading digits set the order of the walk: this event is read before its NF-e, while
        // 3-cancela.xml is read after its own. The first can be applied only if events wait until
        // all the documents of the folder are stored.
        grava(dir.filePath(QStringLiteral("0-cancela.xml")), eventoCancelamento(c.antes));
        grava(dir.filePath(QStringLiteral("1.xml")), modelos.monta(c.antes));
        grava(dir.filePath(QStringLiteral("2.xml")), modelos.monta(c.depois));
        // This event has other type and status codes than the default one. Both must lead to the
        // same cancelled row and the same log line.
        grava(dir.filePath(QStringLiteral("3-cancela.xml")), eventoCancelamento(c.depois, "110112", "155"));
        grava(dir.filePath(QStringLiteral("4-cancela.xml")), eventoCancelamento(c.nunca));
        // Two log lines kept in one string, one for the event and one for its file, split again
        // where the expected logs are put together. They are the same in both runs, since this
        // NF-e is not stored in either.
        const QString naoImportada = E(QStringLiteral("Evento do arquivo 4-cancela.xml não aplicado - Chave: ") +
                                       chave(c.nunca) + QStringLiteral(": a NF-e não está importada nesta loja")) +
                                     QLatin1Char('\n') +
                                     E(semEfeito(QStringLiteral("4-cancela.xml"),
                                                 QStringLiteral("o arquivo só traz um evento, que não foi aplicado")));
        const auto jaCancelada = [](const char* arquivo, const Documento& d) {
            return E(QStringLiteral("Evento do arquivo %1 não aplicado - Chave: %2: a NF-e já está cancelada")
                         .arg(QLatin1String(arquivo), chave(d)));
        };
        const auto parte = [&](const Documento& d) { return c.parte.isEmpty() ? d.emitente : c.parte; };
        const QStringList linhas{linha(c.origem, c.antes.mod, 31, QStringLiteral("CANCELADA"), parte(c.antes)),
                                 linha(c.origem, c.depois.mod, 32, QStringLiteral("CANCELADA"), parte(c.depois))};
        // The first run splits the 5 files into 2 documents stored, 2 event files applied and 1
        // not imported. In the second the two documents and the two event files all count as
        // stored already, giving 4, and the same file is left out again. Its 3 events not applied
        // are the two whose NF-e is already cancelled and the unknown one.
        const QStringList logs[] = {
            (QStringList{c.inicio, E(cancelada(c.antes)), E(cancelada(c.depois))} + naoImportada.split(u'\n') +
             QStringList{kErros,
                         E(comContagem(c.fimErros, "5 arquivos na pasta: 2 documentos gravados, 0 já gravados, 2 "
                                                   "arquivos de eventos aplicados, 1 arquivo não importado; "
                                                   "eventos: 2 cancelamentos aplicados, 1 evento não aplicado"))}),
            (QStringList{c.inicio, jaCancelada("0-cancela.xml", c.antes), jaCancelada("3-cancela.xml", c.depois)} +
             naoImportada.split(u'\n') +
             QStringList{kErros,
                         E(comContagem(c.fimErros, "5 arquivos na pasta: 0 documentos gravados, 4 já gravados, 1 "
                                                   "arquivo não importado; eventos: 3 eventos não aplicados"))}),
        };
        LogMemoria log;
        TImportacaoNFe importacao(banco.db(), log);
        for (const QStringList& esperado : logs) {
            // Any file of the folder would do as the answer. One is queued per run, as each run
            // opens the dialog once.
            ScriptedUI::current().files.push_back(dir.filePath(QStringLiteral("1.xml")));
            EXPECT_EQ(importacao.Executa(c.tipo, {1, kLoja}, QString()), TResultadoImportacao::ComErros);
            EXPECT_EQ(log.textos(), esperado);
            // Checked after both runs against the same list: the second import must neither add
            // rows nor put a cancelled one back to authorised.
            EXPECT_EQ(linhasGravadas(banco), linhas);
            // Counts files and not events. The second run has three events that were not applied,
            // yet just one of their files is taken as not imported.
            EXPECT_EQ(importacao.Ignorados(), 1);
        }
        // Both cases use store 1, and the next one expects to find its own two rows alone.
        limpaTabela(banco);
    }
}

// An NF-e stored as authorised, met again cancelled (its protocol, or its
// event in the same file): the stored row is cancelled and named, the file
// counts as stored already, the import ends without errors and the message
// tab comes to the front.
TEST_F(ImportacaoEntradas, NotaGuardadaCanceladaDepois) {
    struct C {
        TTipoImportacao tipo;
        Documento d;
        // Chooses how the cancellation arrives: true puts the event in the file after the
        // authorised NF-e, false gives the NF-e again with a cancelled protocol. Both must end in
        // the same row and the same log line.
        bool eventoNoArquivo;
        QString origem, parte, inicio, fim;
    };
    const C casos[] = {
        {TTipoImportacao::Entrada, doc(41), false, QStringLiteral("Entrada"), kFornecedorA, kInicioEntrada,
         kFimEntrada},
        {TTipoImportacao::Saida, saida(42), true, QStringLiteral("Saida"), kCliente, kInicioSaida, kFimSaida},
    };
    for (const C& c : casos) {
        QTemporaryDir antes, depois;
        grava(antes.filePath(QStringLiteral("a.xml")), modelos.monta(c.d));
        // With the event, the file holds two XML documents one after the other, which the reader
        // has to accept. Without it, model 55 and series 1 are given again, so that the document
        // matches the row stored before and is not taken for another one.
        grava(depois.filePath(QStringLiteral("a.xml")), c.eventoNoArquivo
                                                            ? modelos.monta(c.d) + "\n" + eventoCancelamento(c.d)
                                                            : modelos.monta(com(c.d, 55, 1, 101)));
        LogMemoria log;
        TImportacaoNFe importacao(banco.db(), log);
        // Two answers for the two runs below, used in order: first the folder with the authorised
        // NF-e, then the one with its cancellation.
        ScriptedUI::current().files = {antes.filePath(QStringLiteral("a.xml")),
                                       depois.filePath(QStringLiteral("a.xml"))};
        importacao.Executa(c.tipo, {1, kLoja}, QString());
        // Cleared between the runs, so that finding it set at the end proves the second run
        // brought the tab forward and not the first.
        log.abaMensagens = false;
        EXPECT_EQ(importacao.Executa(c.tipo, {1, kLoja}, QString()), TResultadoImportacao::Sucesso);
        EXPECT_EQ(
            log.textos(),
            (QStringList{c.inicio, E(cancelada(c.d)),
                         E(comContagem(c.fim, "1 arquivo na pasta: 0 documentos gravados, 1 já gravado, 0 arquivos "
                                              "não importados; eventos: 1 cancelamento aplicado"))}));
        EXPECT_TRUE(log.abaMensagens);
        // A single row shows that the stored one was changed in place and no cancelled copy was
        // added beside it.
        EXPECT_EQ(linhasGravadas(banco),
                  QStringList{linha(c.origem, 55, c.d.nNF, QStringLiteral("CANCELADA"), c.parte)});
        limpaTabela(banco);
    }
}

// A log whose user asks the import to stop once `depois` files have been
// walked (the gauge's position), as "Sair" does while an import runs.
class LogComParada : public LogMemoria {
public:
    explicit LogComParada(int depois) : m_depois(depois) {}
    // Answers from the gauge alone, so the stop falls at the same point in each run without
    // threads or timers. Once the position is reached it stays true for as long as the gauge does
    // not go back, like a request the user does not take back.
    bool ParadaPedida() const override { return gaugePosicao >= m_depois; }

private:
    int m_depois;
};

// Asked to stop after the second file of five, the import stops there: what
// it stored stays, a cancellation read before is applied, a line says why
// it stopped and the end line counts the files read.
TEST_F(ImportacaoEntradas, ParaDepoisDoArquivoAtualQuandoPedido) {
    const QString interrompida =
        E(QStringLiteral("Importação interrompida a pedido do usuário depois do arquivo 2.xml: os arquivos seguintes "
                         "não foram lidos. Importe a pasta de novo para continuar (os já gravados não se repetem)."));
    const QString fim = QStringLiteral("Processo interrompido...XMLs entrada importado em parte: ");
    // Stored by an import of its own before the second case, so that an event in the stopped
    // folder has a row to cancel.
    const Documento guardada = doc(27);
    // The NF-e of files 1.xml to 5.xml, in that order. Their numbers differ from the file numbers
    // from the second on, so the rows show which files were read: 1 and 3 stand for the first two.
    // When the first file is an event, the first entry is not used.
    const Documento notas[] = {doc(1), doc(3), doc(14), doc(16), doc(29)};
    struct C {
        const char* nome;
        bool eventoPrimeiro; // 1.xml: the cancellation of an NF-e stored before, else NF-e 1
        QStringList linhas;
        QStringList gravadas;
    };
    const QString ent = QStringLiteral("Entrada");
    const QString aut = QStringLiteral("AUTORIZADA");
    // The second case shows that a stop does not drop the events already read: the cancellation of
    // 1.xml is still applied, and its line comes before the one about the stop. The count is then
    // 1 document stored and 1 event file, again 2 of 5 files.
    const C casos[] = {
        {"cinco_notas",
         false,
         {kInicioEntrada, interrompida,
          E(fim + QStringLiteral("2 de 5 arquivos da pasta lidos: 2 documentos gravados, 0 já gravados, 0 arquivos "
                                 "não importados"))},
         {linha(ent, 55, 1, aut, kFornecedorA), linha(ent, 55, 3, aut, kFornecedorA)}},
        {"cancelamento_lido_antes_da_parada",
         true,
         {kInicioEntrada, E(cancelada(guardada)), interrompida,
          E(fim + QStringLiteral("2 de 5 arquivos da pasta lidos: 1 documento gravado, 0 já gravados, 1 arquivo de "
                                 "eventos aplicado, 0 arquivos não importados; eventos: 1 cancelamento aplicado"))},
         {linha(ent, 55, 27, QStringLiteral("CANCELADA"), kFornecedorA), linha(ent, 55, 3, aut, kFornecedorA)}},
    };
    for (const C& c : casos) {
        SCOPED_TRACE(c.nome);
        // Done at the start of each round and not at the end, so the rows of a round are still
        // there for its checks.
        limpaTabela(banco);
        if (c.eventoPrimeiro) {
            QTemporaryDir antes;
            grava(antes.filePath(QStringLiteral("a.xml")), modelos.monta(guardada));
            LogMemoria log;
            // Uses its own log, a plain one, so the import that prepares the row is not asked to
            // stop and its lines stay out of the comparison.
            TImportacaoNFe(banco.db(), log).ImportaPasta(TTipoImportacao::Entrada, {1, kLoja}, antes.path());
        }
        // Has to come after the preparing import, whose end box would otherwise stand in the list
        // of messages checked below.
        ScriptedUI::current().reset();
        QTemporaryDir dir;
        for (int i = 0; i < 5; ++i)
            grava(dir.filePath(QStringLiteral("%1.xml").arg(i + 1)),
                  i == 0 && c.eventoPrimeiro ? eventoCancelamento(guardada) : modelos.monta(notas[i]));
        // The gauge moves one step per file here, so position 2 is reached when 2.xml is done.
        LogComParada log(2);
        Registra(log, QStringLiteral(": "), TImportacaoNFe::LinhaInicial(TTipoImportacao::Entrada));
        TImportacaoNFe importacao(banco.db(), log);
        EXPECT_EQ(importacao.ImportaPasta(TTipoImportacao::Entrada, {1, kLoja}, dir.path()),
                  TResultadoImportacao::Parada);
        EXPECT_EQ(log.textos(), c.linhas);
        // The box shows the last log line without its prefix; mid(2) takes off the colon and the
        // space.
        EXPECT_EQ(ScriptedUI::current().texts(), QStringList{c.linhas.last().mid(2)});
        EXPECT_EQ(linhasGravadas(banco), c.gravadas);
        EXPECT_FALSE(log.gaugeVisivel);
        EXPECT_TRUE(log.abaMensagens);
    }
}

// A file of four NF-e: the gauge's end grows to one step per NF-e, the
// gauge advances and the window's events run after each, and a stop asked
// after the second ends the walk there, the two stored, the lot counted as 2
// of its 4.
TEST_F(ImportacaoEntradas, LoteAvancaOGaugeEParaDepoisDaNFePedida) {
    ScriptedUI::current().reset();
    QTemporaryDir dir;
    // Four NF-e in a single file. z.xml comes after it by name and must stay unread, which the
    // expected "1 de 2 arquivos" and the missing row of NF-e 65 both show.
    grava(dir.filePath(QStringLiteral("lote.xml")),
          emLote({modelos.monta(doc(61)), modelos.monta(doc(62)), modelos.monta(doc(63)), modelos.monta(doc(64))}));
    grava(dir.filePath(QStringLiteral("z.xml")), modelos.monta(doc(65)));
    // The same limit as in the test before, but in a lot each NF-e moves the gauge, so the stop
    // falls inside the first file, after NF-e 62.
    LogComParada log(2);
    Registra(log, QStringLiteral(": "), TImportacaoNFe::LinhaInicial(TTipoImportacao::Entrada));
    TImportacaoNFe importacao(banco.db(), log);
    EXPECT_EQ(importacao.ImportaPasta(TTipoImportacao::Entrada, {1, kLoja}, dir.path()), TResultadoImportacao::Parada);
    // The lot counts as a file read although it was left half way, and the parentheses say how
    // much of it was done. The two NF-e not reached are not reported as files not imported.
    const QString fim = QStringLiteral(
        "Processo interrompido...XMLs entrada importado em parte: 1 de 2 arquivos da pasta lidos (2 de 4 "
        "NF-e): 2 documentos gravados, 0 já gravados, 0 arquivos não importados");
    EXPECT_EQ(log.textos(),
              (QStringList{kInicioEntrada,
                           E(QStringLiteral("Importação interrompida a pedido do usuário depois da NF-e 2 de 4 do "
                                            "arquivo lote.xml: as NF-e seguintes do arquivo e os arquivos seguintes "
                                            "não foram lidos. Importe a pasta de novo para continuar (os já gravados "
                                            "não se repetem).")),
                           E(fim)}));
    EXPECT_EQ(ScriptedUI::current().texts(), QStringList{fim});
    // 2 files, then 3 more steps for the lot's other NF-e
    EXPECT_EQ(log.gaugeMaximo, 5);
    // The position stays at the second step: a stopped import must not fill its gauge up to the
    // end.
    EXPECT_EQ(log.gaugePosicao, 2);
    // once before the lot, once after each of its first two NF-e
    EXPECT_EQ(log.eventos, 3);
    const QString ent = QStringLiteral("Entrada"), aut = QStringLiteral("AUTORIZADA");
    EXPECT_EQ(linhasGravadas(banco),
              (QStringList{linha(ent, 55, 61, aut, kFornecedorA), linha(ent, 55, 62, aut, kFornecedorA)}));
}

// The end text of each kind of run, as the user reads it.
TEST(LinhaFinal, CadaTipoDeFim) {
    using R = TResultadoImportacao;
    using T = TTipoImportacao;
    // Calls the function that makes the end text directly, with counts that would take large
    // folders to produce, so no database or file is needed.
    struct C {
        const char* nome;
        T tipo;
        R resultado;
        // Filled by position, so the order of the fields is part of each case; those left out at
        // the end are zero. Cancellations and events not applied are counts of events and do not
        // add to the files: {1, 1, 1, 1, 1, 2, 0} gives 1 stored, 1 repeated, 1 not imported and 1
        // event file, hence 4 files.
        importacao::TContagemImportacao contagem; // gravados, repetidos, ignorados, cancelados, arquivos de eventos,
                                                  // eventos não aplicados, recebidas canceladas ou denegadas, arquivos
                                                  // na pasta, lotes, NF-e dos lotes, NF-e não importadas,
                                                  // arquivos de inutilização, números inutilizados gravados,
                                                  // já gravados e deixados
        const char* texto;
    };
    // With the folder's total left at zero, or equal to the files read, the text says "arquivos na
    // pasta"; with a larger total it says "396 de 2000". Each lot counts as one file: 51 stored
    // with one lot of 50 are 2 files, and 4 + 1 + 1 + 2 documents and events with 7 NF-e in two
    // lots are 3. A refused run gets no text here, as its end line is made elsewhere.
    const C casos[] = {
        {"sucesso_um_de_cada",
         T::Saida,
         R::Sucesso,
         {1, 1, 0, 0, 0, 0, 0},
         "Processo concluido...XMLs de Saída importado com sucesso: 2 arquivos na pasta: 1 documento gravado, 1 já "
         "gravado, 0 arquivos não importados"},
        {"sucesso_pasta_vazia",
         T::Entrada,
         R::Sucesso,
         {0, 0, 0, 0, 0, 0, 0},
         "Processo concluido...XMLs entrada importado com sucesso: 0 arquivos na pasta: 0 documentos gravados, 0 já "
         "gravados, 0 arquivos não importados"},
        {"sucesso_pis",
         T::SaidaPis,
         R::Sucesso,
         {3, 0, 0, 0, 0, 0, 0},
         "Processo concluido...XMLs de Saída importado com sucesso: 3 arquivos na pasta: 3 documentos gravados, 0 já "
         "gravados, 0 arquivos não importados"},
        {"com_erros",
         T::Entrada,
         R::ComErros,
         {2, 0, 1, 0, 0, 0, 0},
         "Processo concluido...XMLs entrada importado com erros: 3 arquivos na pasta: 2 documentos gravados, 0 já "
         "gravados, 1 arquivo não importado"},
        {"com_eventos",
         T::Saida,
         R::ComErros,
         {1, 1, 1, 1, 1, 2, 0},
         "Processo concluido...XMLs de Saída importado com erros: 4 arquivos na pasta: 1 documento gravado, 1 já "
         "gravado, 1 arquivo de eventos aplicado, 1 arquivo não importado; eventos: 1 cancelamento aplicado, 2 "
         "eventos não aplicados"},
        {"so_eventos_nao_aplicados",
         T::Saida,
         R::Sucesso,
         {0, 1, 0, 0, 0, 1, 0},
         "Processo concluido...XMLs de Saída importado com sucesso: 1 arquivo na pasta: 0 documentos gravados, 1 já "
         "gravado, 0 arquivos não importados; eventos: 1 evento não aplicado"},
        {"recebidas_canceladas",
         T::Entrada,
         R::Sucesso,
         {1, 0, 0, 2, 2, 0, 2},
         "Processo concluido...XMLs entrada importado com sucesso: 5 arquivos na pasta: 1 documento gravado, 0 já "
         "gravados, 2 arquivos de eventos aplicados, 2 NF-e recebidas canceladas ou denegadas, 0 arquivos não "
         "importados; eventos: 2 cancelamentos aplicados"},
        {"interrompida_pelo_usuario",
         T::Entrada,
         R::Parada,
         {2, 0, 0, 0, 0, 0, 0},
         "Processo interrompido...XMLs entrada importado em parte: 2 arquivos na pasta: 2 documentos gravados, 0 já "
         "gravados, 0 arquivos não importados"},
        // A folder of 2000 files whose import stopped after 396 of them (a
        // lost connection, "Sair"): the files read out of the folder's.
        {"interrompida_na_pasta_grande",
         T::Entrada,
         R::Parada,
         {396, 0, 0, 0, 0, 0, 0, 2000},
         "Processo interrompido...XMLs entrada importado em parte: 396 de 2000 arquivos da pasta lidos: 396 "
         "documentos gravados, 0 já gravados, 0 arquivos não importados"},
        {"conexao_perdida_com_eventos",
         T::Saida,
         R::Interrompida,
         {1, 1, 1, 1, 1, 0, 0, 10},
         "Processo concluido...XMLs de Saída importado com erros: 4 de 10 arquivos da pasta lidos: 1 documento "
         "gravado, 1 já gravado, 1 arquivo de eventos aplicado, 1 arquivo não importado; eventos: 1 cancelamento "
         "aplicado"},
        {"pasta_toda_contada",
         T::Saida,
         R::Sucesso,
         {2, 0, 0, 0, 0, 0, 0, 2},
         "Processo concluido...XMLs de Saída importado com sucesso: 2 arquivos na pasta: 2 documentos gravados, 0 já "
         "gravados, 0 arquivos não importados"},
        {"sem_memoria",
         T::SaidaPis,
         R::Interrompida,
         {1, 0, 0, 1, 1, 0, 0},
         "Processo concluido...XMLs de Saída importado com erros: 2 arquivos na pasta: 1 documento gravado, 0 já "
         "gravados, 1 arquivo de eventos aplicado, 0 arquivos não importados; eventos: 1 cancelamento aplicado"},
        // a file of one NF-e and a lot of 50 read out of 10 files: the lot
        // once per NF-e
        {"lote_numa_pasta_interrompida",
         T::Entrada,
         R::Interrompida,
         {51, 0, 0, 0, 0, 0, 0, 10, 1, 50, 0},
         "Processo concluido...XMLs entrada importado com erros: 2 de 10 arquivos da pasta lidos (1 com 50 NF-e): 51 "
         "documentos gravados, 0 já gravados, 0 arquivos não importados"},
        // two lots of 3 and 4 NF-e, two of whose NF-e were not imported, and
        // a file of events
        {"dois_lotes_com_nfe_nao_importadas",
         T::Saida,
         R::ComErros,
         {4, 1, 0, 1, 1, 0, 0, 3, 2, 7, 2},
         "Processo concluido...XMLs de Saída importado com erros: 3 arquivos na pasta (2 com 7 NF-e): 4 documentos "
         "gravados, 1 já gravado, 1 arquivo de eventos aplicado, 2 NF-e não importadas, 0 arquivos não importados; "
         "eventos: 1 cancelamento aplicado"},
        // two files of voided numbers and one whose numbers were stored
        {"arquivos_de_inutilizacao",
         T::Saida,
         R::Sucesso,
         {0, 1, 0, 0, 0, 0, 0, 3, 0, 0, 0, 2, 5, 3, 2},
         "Processo concluido...XMLs de Saída importado com sucesso: 3 arquivos na pasta: 0 documentos gravados, 1 já "
         "gravado, 2 arquivos de inutilização gravados, 0 arquivos não importados; números inutilizados: 5 gravados "
         "(entram só nos arquivos de períodos anteriores a 2023), 3 já gravados, 2 deixados (já gravados como "
         "documento)"},
        {"recusada_sem_linha", T::Entrada, R::Recusada, {1, 0, 0, 0, 0, 0, 0}, ""},
    };
    for (const C& c : casos)
        EXPECT_EQ(TImportacaoNFe::LinhaFinal(c.tipo, c.resultado, c.contagem), QString::fromUtf8(c.texto)) << c.nome;
}

// The log's date and time read the Brazilian way whatever the locale.
TEST(LinhaLog, DataBrasileiraEmQualquerIdioma) {
    // Keeps the default locale of the process, which the next line changes for everything that
    // runs after it.
    const QLocale antes;
    // A locale that writes the month before the day, so a line formatted with the default locale
    // would come out different from the Brazilian form.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Taken before the line is made. If midnight falls between the two calls, the line's date is
    // the following day, and the check at the end allows for it.
    const QDate hoje = QDate::currentDate();
    const QString linha = LinhaLog(QStringLiteral(": "), QStringLiteral("texto"));
    // Put back before the first check: a failed ASSERT leaves the test at once and would otherwise
    // pass the American locale on to the tests after it.
    QLocale::setDefault(antes);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^(\\d\\d)/(\\d\\d)/(\\d{4}) \\d\\d:\\d\\d:\\d\\d: texto$")).match(linha);
    ASSERT_TRUE(m.hasMatch()) << linha.toStdString();
    // The pattern accepts any two digits in the first two places, so it cannot tell day from month
    // by itself. Reading them as day and month and comparing the date with today's is what checks
    // their order.
    const QDate lida(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    EXPECT_TRUE(lida == hoje || lida == hoje.addDays(1)) << linha.toStdString(); // midnight may pass meanwhile
}

// The check is looser than a full XML parser on content and just as strict on tags. It lets
// through a reference to an undeclared entity, a control character or an undeclared prefix, but
// not a tag left open, crossed tags or an attribute without quotes.
TEST(XmlBemFormado, SoAMarcacaoConta) {
    struct C {
        const char* texto;
        bool bemFormado;
    };
    // At least one element is needed: an empty text, blanks and plain words are refused although
    // no tag in them is wrong. The PDF line has "<<" in it, so the presence of an opening bracket
    // must not be enough to pass.
    const C casos[] = {
        {"<a/>", true},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a x=\"1\">t</a>", true},
        {"<a>um</a>\n<?xml version=\"1.0\"?><b/>", true}, // documents one after the other
        {"<a>&#x0;&#1;&amp;&nbsp;\x01</a>", true},
        {"<ds:Signature><ds:SignedInfo/></ds:Signature>",
         true}, // prefix never declared        // references and control characters
        {"", false},
        {"   \n", false},
        {"texto", false},
        {"<a><b></a>", false},
        {"<a>", false},
        {"<a x=1/>", false},
        {"%PDF-1.4 << /Type /Catalog >>", false},
    };
    for (const C& c : casos)
        EXPECT_EQ(XmlBemFormado(QString::fromUtf8(c.texto)), c.bemFormado) << c.texto;
}

// The case's name becomes part of the test's name, so it has to be unique in the table and made of
// ASCII letters, digits and underscores; GoogleTest refuses others when it registers the tests.
INSTANTIATE_TEST_SUITE_P(Pastas, Importacao, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

} // namespace
