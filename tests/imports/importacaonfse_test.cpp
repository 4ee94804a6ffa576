// The NFS-e folder import against a real embedded Firebird database and
// hand-written ABRASF 2.02 files (lone documents, web-service answers, SOAP
// envelopes and bad files) in a temporary folder.

#include "../nfse/nfseteste.h"
#include "entradasnaolidas.h"
#include "generation_contrib/geracao_pis_cofins_teste.h"
#include "nfeteste.h"

#include "imports/importacaonfse.h"
#include "support/memorylimit.h"
#include "support/scriptedui.h"
#include "support/testdb.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace importacao;
using nfeteste::grava;
using nfeteste::kLoja;
using nfeteste::LogMemoria;
using testsupport::ScriptedUI;

namespace {

// Executa writes this line itself, even when the user cancels the dialog. ImportaPasta does not,
// so a test that calls it directly either logs the line first through Registra or expects a log
// without it.
const QString kInicio = QStringLiteral("- Processo iniciado...Sped PIS/COFINS Importação XML NFS-e");
// The end lines, their counts left to "*" (the first case gives them whole).
const QString kSucesso = QStringLiteral("Processo concluido...XMLs NFS-e importado com sucesso: *");
// Text may follow the "*": fimComIgnorados appends a second line after it, and Confere then lets
// the "*" stand for the counts of the first line while the second line must match to the letter.
const QString kComErro = QStringLiteral("Processo concluido...XMLs NFS-e importado com erro: *");
// The dash has no space after it, so this text is compared as it stands and not passed through
// S(). Importa also looks for it in the expected log to know whether the messages tab should have
// been opened.
const QString kErros = QStringLiteral("-Processo concluido com erros");
const QString kCnpjTomador = nfseteste::kCnpjTomador;
// The leading 0 matters to the expected rows: gravadas() orders by CNPJ_CPF last, so of two
// documents with the same number and store, this taker's row comes before the one of kCnpjTomador.
const QString kOutroTomador = QStringLiteral("07526557000100");
const QString kCpfTomador = QStringLiteral("12345678909");

using nfseteste::Nfse;

// A lone document with its XML declaration, the plainest input of the import. Most calls fill Nfse
// by position from braces: number, taker, net value, ISS, then the code for withholding (1
// withheld, 2 not) and the status, where 2 is a cancelled document.
QByteArray xml(const Nfse& n) {
    return nfseteste::Arquivo(n);
}

// Content that parses well but holds an RPS alone, so the import has to refuse it for what it
// contains and not for its form.
const QByteArray& kRps = nfseteste::kRps;

// One file to be written into the temporary folder. The name sets its place in the walk: the
// expected logs and the refused folder, where 1 and 2 are stored and 4 is not, rely on the files
// being taken in name order.
struct Arquivo {
    QString nome;
    QByteArray dados;
};

// One folder and all that its import must leave behind. The cases fill it by position, so a field
// added or moved here has to be matched in sucesso(), estrangeira() and the entries written out in
// casos().
struct Caso {
    const char* nome;
    std::vector<Arquivo> arquivos;
    // {1, 1} imports the same folder twice, to show that nothing is stored again; {1, 2} imports
    // it for two stores, where each store gets rows of its own.
    std::vector<int> lojas; // one run per store number
    // Empty stands for a store without a CNPJ; together with a document without a taker it checks
    // that two empty values are not taken for the store being its own customer.
    QString cnpjLoja;
    TResultadoImportacaoNFSe resultado; // of the last run
    QStringList linhas;                 // log of the last run, without date and time; "…*" a prefix
    // Empty when the folder is refused (Recusada): the reason then stands in the log alone and no
    // box is expected.
    QStringList mensagens;              // message boxes of the last run; "…*" a prefix
    // In the order of the query in gravadas(), by store, number and taker, and not in the order of
    // the files. The rows of all runs are listed, as the database is kept between them.
    QStringList gravadas;               // Origem|Modelo|Numero|Situacao|Valor|CNPJ_CPF|Razao_Social|Loja
};

// googletest finds this by the argument's namespace and prints the case name when a test fails;
// without it the report would show the raw bytes of the struct.
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

// Builds one expected row with the fields in the order that gravadas() selects them. For number 7,
// the taker 07526557000100 and store 2 it gives
// "Saida|98|7|AUTORIZADA|1000.00|07526557000100|Tomador 07526557000100|2".
QString linha(const QString& numero, const QString& situacao, const QString& valor, const QString& tomador,
              int loja = 1) {
    // The test documents name their taker "Tomador " and its number unless told otherwise. Without
    // a taker the name is empty too, so the row ends in two empty fields before the store.
    const QString razao = tomador.isEmpty() ? QString() : QStringLiteral("Tomador ") + tomador;
    return QStringList{QStringLiteral("Saida"), QStringLiteral("98"), numero, situacao, valor, tomador, razao,
                       QString::number(loja)}
        .join(QLatin1Char('|'));
}

// The rows that faixa(p) must produce, and to be changed together with it: for p = "2" they are
// 21, 22 and 23, with 22 cancelled.
QStringList faixaGravada(const QString& p) {
    return {linha(p + QStringLiteral("1"), QStringLiteral("AUTORIZADA"), QStringLiteral("1000.00"), kCnpjTomador),
            linha(p + QStringLiteral("2"), QStringLiteral("CANCELADA"), QStringLiteral("1000.00"), kCnpjTomador),
            linha(p + QStringLiteral("3"), QStringLiteral("AUTORIZADA"), QStringLiteral("1000.00"), kCnpjTomador)};
}

// The log puts "- " before its lines while the message boxes show the same text without it, so one
// constant serves both, wrapped in S() for the log. kInicio already carries the prefix.
QString S(const QString& t) {
    return QStringLiteral("- ") + t;
}

// Expected alone for XML of some other kind, and followed by ": " and a reason when the import
// recognises what it found instead, such as an RPS or an error answer.
const QString kSemNFSe = QStringLiteral("o arquivo não contém NFS-e");
// Ends in ": " because the parser's own message follows. The cases leave that message to a "*" as
// it depends on the parser, except for the too deeply nested file, where its first words are
// checked to tell depth from bad syntax.
const QString kIlegivel =
    QStringLiteral("o arquivo não pôde ser lido como XML (malformado, cortado ou aninhado demais): ");
// The message for such a file; its content is nfseteste::kPdf, so the two names must keep their
// qualification apart.
const QString kPdf = QStringLiteral("o arquivo é um PDF, não um XML de NFS-e");
// An answer of a list that does not parse, starting at `linha`.
QString respostaQuebrada(int linha) {
    return QStringLiteral("começa na linha %1 e não pôde ser lido como XML (malformado ou cortado): *").arg(linha);
}
// Quotes the very declaration that comDeclaracaoDeTipo() inserts, so a change to one needs the
// same change in the other.
const QString kDeclaracaoDeTipo =
    QStringLiteral("o XML traz uma declaração <!DOCTYPE (<!DOCTYPE GerarNfseResposta [<!ENTITY r \"Tomador Entidade "
                   "Ltda\">]>), que nenhuma NFS-e traz: as entidades e os valores que ela define não seriam lidos, "
                   "e as NFS-e dele não foram importadas");
// The national NFS-e of nfseteste::kNacional is read; it names no provider.
const QString kNacional = QStringLiteral("Atenção! NFS-e sem prestador na importação de saída - Nº NFS-e: 12");
// Appended after the count of files by fimComIgnorados(). A document passed over for its provider
// is counted apart from the files that could not be imported, so both lines can stand in one box.
const QString kNacionalNaoImportada =
    QStringLiteral("\n1 NFS-e de outro prestador ou sem prestador não foi importada.");

// Prefix of every message about a file that was named and passed over while the walk went on. A
// failure that stops the walk is worded differently, as "Processo com erro".
QString leitura(const QString& arquivo) {
    return QStringLiteral("Erro na leitura do arquivo ") + arquivo + QStringLiteral(": ");
}

// The count is of files that gave nothing, not of errors logged. With three errors in three files,
// where two of the files still had documents stored, n is 1; with six bad files of which one is a
// national NFS-e without a provider, n is 5.
QString fimComIgnorados(int n) {
    return kComErro +
           (n == 1 ? QStringLiteral("\n1 arquivo não foi importado: veja os erros na aba Mensagens.")
                   : QStringLiteral("\n%1 arquivos não foram importados: veja os erros na aba Mensagens.").arg(n));
}

// The fields not set keep the defaults of Nfse, which many expected values rest on: provider
// kLoja, taker kCnpjTomador and a net value of 950.00 with 50.00 of withheld ISS, stored as
// 1000.00. The function shares its name with the namespace nfse; before "::" the language looks
// for namespaces and types alone, so both can be used here.
Nfse nfse(const QString& numero) {
    Nfse n;
    n.numero = numero;
    return n;
}

// Provided by `prestador` (empty: no provider).
Nfse prestadaPor(const QString& numero, const QString& prestador) {
    Nfse n = nfse(numero);
    n.prestador = prestador;
    return n;
}

// A ConsultarNfseFaixaResposta holding `notas`, in order.
QByteArray lista(const std::vector<Nfse>& notas) {
    QString corpo;
    // The false leaves the xmlns off each CompNfse, as the element stands inside an answer and not
    // as the root of a file.
    for (const Nfse& n : notas)
        corpo += nfseteste::CompNfse(n, false);
    return nfseteste::Resposta(QStringLiteral("ConsultarNfseFaixaResposta"),
                               QStringLiteral("<ListaNfse>") + corpo + QStringLiteral("</ListaNfse>"));
}

// A GerarNfseResposta with one document.
QByteArray gerar(const QString& numero) {
    return nfseteste::Resposta(
        QStringLiteral("GerarNfseResposta"),
        QStringLiteral("<ListaNfse>%1</ListaNfse>").arg(nfseteste::CompNfse(nfse(numero), false)));
}

// A ConsultarNfseFaixaResposta with documents <p>1, <p>2 (cancelled) and <p>3, every element
// under the prefix "abrasf".
QByteArray faixa(const QString& p) {
    // The cancellation goes into `depois`, inside the same CompNfse as the document it cancels, so
    // it must reach the middle document and leave its two neighbours authorised.
    Nfse cancelada = nfse(p + QStringLiteral("2"));
    cancelada.depois = nfseteste::Cancelamento();
    const QString corpo =
        QStringLiteral("<ListaNfse>%1%2%3</ListaNfse>")
            .arg(nfseteste::CompNfse(nfse(p + QStringLiteral("1")), false), nfseteste::CompNfse(cancelada, false),
                 nfseteste::CompNfse(nfse(p + QStringLiteral("3")), false));
    // The prefix is put on the finished text, which is why the bytes are turned into a string and
    // back. It checks that elements are recognised by their local name, whatever prefix a city's
    // system writes.
    return nfseteste::ComPrefixo(
               QString::fromUtf8(nfseteste::Resposta(QStringLiteral("ConsultarNfseFaixaResposta"), corpo)),
               QStringLiteral("abrasf"))
        .toUtf8();
}

// A ConsultarLoteRps answer in a SOAP envelope, as elements or escaped.
QByteArray loteRps(const QString& numero, bool escapada, const QString& razao = {}) {
    Nfse n = nfse(numero);
    // Assigned even when empty: an empty name makes the builder write its usual "Tomador " and
    // number, which is what linha() expects.
    n.razao = razao;
    const QByteArray resposta = nfseteste::Resposta(
        QStringLiteral("ConsultarLoteRpsResposta"),
        QStringLiteral("<Situacao>4</Situacao><ListaNfse>%1</ListaNfse>").arg(nfseteste::CompNfse(n, false)));
    // When `escapada`, the whole answer becomes the text of one element, so the import has to
    // unescape it and parse it a second time. Both forms must lead to the same row.
    return nfseteste::Soap(QStringLiteral("ConsultarLoteRps"), resposta, escapada);
}

// Without a net value (`liquido` empty leaves it out), with retentions, a discount and
// deductions.
QByteArray semLiquido(const QString& numero, int retido, const QString& liquido) {
    Nfse n = nfse(numero);
    // Empty leaves the element out, while "0.00" writes it with a zero. The cases use both, since
    // the value has to be worked out from the service value in either of them.
    n.liquido = liquido;
    n.retido = retido;
    // The deductions are there as a trap: taken off with the rest they would give 818.50 in place
    // of the 918.50 expected.
    n.valores = QStringLiteral("<ValorDeducoes>100.00</ValorDeducoes><ValorPis>6.50</ValorPis><ValorCofins>30.00"
                               "</ValorCofins><ValorIr>15.00</ValorIr><ValorCsll>10.00</ValorCsll>"
                               "<DescontoIncondicionado>20.00</DescontoIncondicionado>");
    return xml(n);
}

// Neither a net value nor a service value.
QByteArray semValor(const QString& numero) {
    Nfse n = nfse(numero);
    n.liquido.clear();
    // The replaced text has to be exactly what the builder writes by default. If that changed,
    // nothing would be removed, the document would keep its value and the case would fail by
    // storing it.
    return xml(n).replace("<ValorServicos>1000.00</ValorServicos>", "");
}

// The CompNfse of the authority's test environment (tpAmb 2).
QString deHomologacao(const QString& numero, bool xmlns) {
    // tpAmb is slipped in just before <Competencia>, which works because CompNfse writes its tags
    // without a prefix. `xmlns` is true when the element is the root of its file and false inside
    // an answer.
    return nfseteste::CompNfse(nfse(numero), xmlns)
        .replace(QStringLiteral("<Competencia>"), QStringLiteral("<tpAmb>2</tpAmb><Competencia>"));
}

// A SubstituirNfseResposta: `substituida` replaced by `substituidora`.
QByteArray substituicao(const QString& substituida, const QString& substituidora) {
    // The replaced document carries the number of its replacement, from which the import must
    // store it as cancelled. The replacement itself is an ordinary authorised document, so one
    // answer yields two rows.
    Nfse antiga = nfse(substituida);
    antiga.depois = nfseteste::Substituicao(substituidora);
    return nfseteste::Resposta(
        QStringLiteral("SubstituirNfseResposta"),
        QStringLiteral("<RetSubstituicao><NfseSubstituida>%1</NfseSubstituida><NfseSubstituidora>%2"
                       "</NfseSubstituidora></RetSubstituicao>")
            .arg(nfseteste::CompNfse(antiga, false), nfseteste::CompNfse(nfse(substituidora), false)));
}

// The answer to a cancellation request: the cancellation alone, naming the NFS-e and its provider.
QByteArray pedidoDeCancelamento(const QString& numero, const QString& prestador) {
    // There is no document in this answer, neither value nor taker, so number and provider are
    // what the import has for finding the stored row. The number fills both places marked %1, the
    // Id and the Numero.
    return nfseteste::Resposta(
        QStringLiteral("CancelarNfseResposta"),
        QStringLiteral("<RetCancelamento><NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento Id=\"c%1\">"
                       "<IdentificacaoNfse><Numero>%1</Numero><CpfCnpj><Cnpj>%2</Cnpj></CpfCnpj>"
                       "<InscricaoMunicipal>123</InscricaoMunicipal><CodigoMunicipio>1702109</CodigoMunicipio>"
                       "</IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento>"
                       "</Pedido><DataHora>2024-03-20T08:00:00</DataHora></Confirmacao></NfseCancelamento>"
                       "</RetCancelamento>")
            .arg(numero, prestador));
}

// Well-formed at any depth, so that nothing but the reader's limit on nesting can refuse it. The
// 300 levels used by the cases have to stay above that limit.
QByteArray aninhado(int niveis) {
    return nfseteste::kDeclaracao + QByteArray("<a>").repeated(niveis) + QByteArray("</a>").repeated(niveis);
}

// A GerarNfseResposta whose taker is the entity of its document type.
QByteArray comDeclaracaoDeTipo(const QString& numero) {
    Nfse n = nfse(numero);
    // A plain word holds the place of the entity, because the builder escapes markup in the name
    // and "&r;" given here would arrive as ordinary text. It is swapped for the reference once the
    // answer is built.
    n.razao = QStringLiteral("RAZAO_DO_TOMADOR");
    // The document type is inserted between "?>" and the root, so the two must touch in what
    // Resposta builds; a line break between them would leave the answer unchanged.
    return nfseteste::Resposta(QStringLiteral("GerarNfseResposta"),
                               QStringLiteral("<ListaNfse>%1</ListaNfse>").arg(nfseteste::CompNfse(n, false)))
        .replace("RAZAO_DO_TOMADOR", "&r;")
        .replace("?><GerarNfseResposta",
                 "?><!DOCTYPE GerarNfseResposta [<!ENTITY r \"Tomador Entidade Ltda\">]><GerarNfseResposta");
}

// Answers one after another in one file, as a municipal portal's list saves
// them, each after `antes` (a byte-order mark, say) and followed by a line break.
QByteArray seguidas(const std::vector<QByteArray>& respostas, const QByteArray& antes = {}) {
    // `antes` goes before each answer, the first included. The line break after each one puts the
    // next on a line of its own, which makes the line in the expected messages easy to count.
    QByteArray r;
    for (const QByteArray& resposta : respostas)
        r += antes + resposta + "\r\n";
    return r;
}

// A ConsultarNfseRpsResposta with one document, without its declaration when
// not `declarada`.
QByteArray consultarRps(const QString& numero, bool declarada = true) {
    // Here the CompNfse stands directly under the answer, with no ListaNfse around it, unlike in
    // the other answers built above.
    QByteArray r =
        nfseteste::Resposta(QStringLiteral("ConsultarNfseRpsResposta"), nfseteste::CompNfse(nfse(numero), false));
    // Cuts as many bytes as the declaration has, relying on Resposta beginning with exactly
    // kDeclaracao. Without it, the import has no "<?xml" to tell where this answer begins and must
    // go by the end of the one before.
    if (!declarada)
        r.remove(0, nfseteste::kDeclaracao.size());
    return r;
}

// A folder walked whole without errors, storing `gravadas`.
Caso sucesso(const char* nome, std::vector<Arquivo> arquivos, QStringList gravadas) {
    // One run for store 1 with the CNPJ kLoja. The counts are left open by the "*", so the rows
    // are what proves that every document was stored; cases that care about the counts are written
    // out in full.
    return {nome,       std::move(arquivos), {1}, kLoja, TResultadoImportacaoNFSe::Sucesso, {kInicio, S(kSucesso)},
            {kSucesso}, std::move(gravadas)};
}

// A folder holding one NFS-e of another provider, or of none, named by `aviso` and passed over;
// the rest stored as `gravadas`.
Caso estrangeira(const char* nome, std::vector<Arquivo> arquivos, const QString& aviso, QStringList gravadas) {
    // The result is ComErros although no file is counted as not imported: the box has the line
    // about the provider and none about files. The other documents are stored, in the same answer
    // as well as in the rest of the folder.
    return {nome,
            std::move(arquivos),
            {1},
            kLoja,
            TResultadoImportacaoNFSe::ComErros,
            {kInicio, aviso, kErros, S(kComErro)},
            {kComErro + QStringLiteral("\n1 NFS-e de outro prestador ou sem prestador não foi importada.")},
            std::move(gravadas)};
}

// The rows expected by each case follow the order of gravadas(), in which the number is text: 10
// comes before 9 in the last case. A folder whose store appears as the taker is refused at that
// file: the rows before it stay, the files after it are not imported.
std::vector<Caso> casos() {
    const QString aut = QStringLiteral("AUTORIZADA");
    const QString erro = QStringLiteral("Processo com erro: arquivo ");
    std::vector<QByteArray> vinte;
    QStringList vinteGravadas;
    // The numbers run from 101 to 120. All have three digits, so their order as text is also their
    // order as numbers and the expected rows can be listed as they are made.
    for (int i = 1; i <= 20; ++i) {
        vinte.push_back(gerar(QString::number(100 + i)));
        vinteGravadas << linha(QString::number(100 + i), aut, QStringLiteral("1000.00"), kCnpjTomador);
    }
    // The UTF-8 byte-order mark. Put before each of twenty answers it also stands nineteen times
    // in the middle of the file, where an XML parser given the whole text would stop.
    const QByteArray bom = "\xEF\xBB\xBF";
    // Six CompNfse after one declaration, one a line, the fourth (304, line
    // 5) cut inside its taker.
    QByteArray seisCompNfse = nfseteste::kDeclaracao + "\n";
    for (const char* n : {"301", "302", "303", "304", "305", "306"}) {
        // No false is passed here, unlike in the answers: each CompNfse is a root of its own, and
        // only the declaration before them is shared.
        QString comp = nfseteste::CompNfse(nfse(QString::fromLatin1(n)));
        // The tag has 9 characters, so cutting 12 after its start leaves the first three of the
        // next tag and closes nothing. The line break is still added below, so 305 begins on its
        // own line and must be found again after the broken one.
        if (QLatin1String(n) == QLatin1String("304"))
            comp.truncate(comp.indexOf(QStringLiteral("<Tomador>")) + 12);
        seisCompNfse += comp.toUtf8() + "\n";
    }
    // In the first case 1001 is stored as 950.00 net + 50.00 of withheld ISS = 1000.00, while 1002
    // and 1003, not withheld, keep their net values of 200.00 and 300.00. Its second run finds all
    // three, hence 0 stored and 3 already stored in the expected text.
    return {
        {"retida_nao_retida_cancelada_cpf_reimportada",
         {{"a.xml", xml({QStringLiteral("1001")})},
          {"b.xml", xml({QStringLiteral("1002"), kCpfTomador, QStringLiteral("200.00"), QStringLiteral("4.00"), 2})},
          {"c.xml",
           xml({QStringLiteral("1003"), kCnpjTomador, QStringLiteral("300.00"), QStringLiteral("6.00"), 2, 2})}},
         {1, 1},
         kLoja,
         TResultadoImportacaoNFSe::Sucesso,
         {kInicio, S(QStringLiteral("Processo concluido...XMLs NFS-e importado com sucesso: 0 documentos gravados, 3 "
                                    "já gravados, 0 arquivos não importados"))},
         {QStringLiteral("Processo concluido...XMLs NFS-e importado com sucesso: 0 documentos gravados, 3 já "
                         "gravados, 0 arquivos não importados")},
         {linha(QStringLiteral("1001"), aut, QStringLiteral("1000.00"), kCnpjTomador),
          linha(QStringLiteral("1002"), aut, QStringLiteral("200.00"), kCpfTomador),
          linha(QStringLiteral("1003"), QStringLiteral("CANCELADA"), QStringLiteral("300.00"), kCnpjTomador)}},
        {"mesmo_numero_outro_tomador_e_outra_loja",
         {{"a.xml", xml({QStringLiteral("7")})}, {"b.xml", xml({QStringLiteral("7"), kOutroTomador})}},
         {1, 2},
         kLoja,
         TResultadoImportacaoNFSe::Sucesso,
         {kInicio, S(kSucesso)},
         {kSucesso},
         {linha(QStringLiteral("7"), aut, QStringLiteral("1000.00"), kOutroTomador),
          linha(QStringLiteral("7"), aut, QStringLiteral("1000.00"), kCnpjTomador),
          linha(QStringLiteral("7"), aut, QStringLiteral("1000.00"), kOutroTomador, 2),
          linha(QStringLiteral("7"), aut, QStringLiteral("1000.00"), kCnpjTomador, 2)}},
        {"numero_alem_de_32_bits",
         {{"a.xml", xml({QStringLiteral("202400000000123")})}},
         {1},
         kLoja,
         TResultadoImportacaoNFSe::Sucesso,
         {kInicio, S(kSucesso)},
         {kSucesso},
         {linha(QStringLiteral("202400000000123"), aut, QStringLiteral("1000.00"), kCnpjTomador)}},
        {"loja_como_tomador_no_terceiro",
         {{"a.xml", xml({QStringLiteral("1")})},
          {"b.xml", xml({QStringLiteral("2")})},
          {"c.xml", xml({QStringLiteral("3"), kLoja})},
          {"d.xml", xml({QStringLiteral("4")})}},
         {1},
         kLoja,
         TResultadoImportacaoNFSe::Recusada,
         {kInicio, S(QStringLiteral("Atenção! NFS-e de entrada na importação de saída - Nº NFS-e: 3")), kErros},
         {},
         {linha(QStringLiteral("1"), aut, QStringLiteral("1000.00"), kCnpjTomador),
          linha(QStringLiteral("2"), aut, QStringLiteral("1000.00"), kCnpjTomador)}},
        {"tomador_vazio_loja_sem_cnpj",
         {{"a.xml", xml({QStringLiteral("5"), QString()})}},
         {1},
         QString(),
         TResultadoImportacaoNFSe::Sucesso,
         {kInicio, S(kSucesso)},
         {kSucesso},
         {linha(QStringLiteral("5"), aut, QStringLiteral("1000.00"), QString())}},
        {"malformado_ignorado",
         {{"a.xml", xml({QStringLiteral("1")})},
          {"b.xml", xml({QStringLiteral("2")}).left(200)},
          {"c.xml", xml({QStringLiteral("3")})}},
         {1},
         kLoja,
         TResultadoImportacaoNFSe::ComErros,
         {kInicio, S(leitura(QStringLiteral("b.xml")) + kIlegivel + QStringLiteral("*")), kErros, S(kComErro)},
         {fimComIgnorados(1)},
         {linha(QStringLiteral("1"), aut, QStringLiteral("1000.00"), kCnpjTomador),
          linha(QStringLiteral("3"), aut, QStringLiteral("1000.00"), kCnpjTomador)}},
        {"somente_rps_ignorado",
         {{"a.xml", xml({QStringLiteral("1")})}, {"b.xml", kRps}, {"c.xml", xml({QStringLiteral("3")})}},
         {1},
         kLoja,
         TResultadoImportacaoNFSe::ComErros,
         {kInicio, S(leitura(QStringLiteral("b.xml")) + kSemNFSe + QStringLiteral(": contém somente RPS")), kErros,
          S(kComErro)},
         {fimComIgnorados(1)},
         {linha(QStringLiteral("1"), aut, QStringLiteral("1000.00"), kCnpjTomador),
          linha(QStringLiteral("3"), aut, QStringLiteral("1000.00"), kCnpjTomador)}},
        {"outro_xml",
         {{"a.xml", "<?xml version=\"1.0\"?><nota><numero>1</numero></nota>"}},
         {1},
         kLoja,
         TResultadoImportacaoNFSe::ComErros,
         {kInicio, S(leitura(QStringLiteral("a.xml")) + kSemNFSe), kErros, S(kComErro)},
         {fimComIgnorados(1)},
         {}},
        sucesso("gerar_nfse_resposta", {{"a.xml", gerar(QStringLiteral("10"))}},
                {linha(QStringLiteral("10"), aut, QStringLiteral("1000.00"), kCnpjTomador)}),
        sucesso("faixa_com_tres_uma_cancelada", {{"a.xml", faixa(QStringLiteral("2"))}},
                faixaGravada(QStringLiteral("2"))),
        sucesso("soap_com_elementos", {{"a.xml", loteRps(QStringLiteral("30"), false)}},
                {linha(QStringLiteral("30"), aut, QStringLiteral("1000.00"), kCnpjTomador)}),
        sucesso("soap_escapada", {{"a.xml", loteRps(QStringLiteral("31"), true)}},
                {linha(QStringLiteral("31"), aut, QStringLiteral("1000.00"), kCnpjTomador)}),
        sucesso("crlf_antes_da_declaracao", {{"a.xml", "\r\n" + xml({QStringLiteral("40")})}},
                {linha(QStringLiteral("40"), aut, QStringLiteral("1000.00"), kCnpjTomador)}),
        sucesso("bom", {{"a.xml", "\xEF\xBB\xBF" + xml({QStringLiteral("41")})}},
                {linha(QStringLiteral("41"), aut, QStringLiteral("1000.00"), kCnpjTomador)}),
        // 1000.00 - 6.50 PIS - 30.00 COFINS - 15.00 IR - 10.00 CSLL - 20.00 discount = 918.50 (the
        // deductions of 100.00 lower only the ISS base); withheld, the ISS of 50.00 is taken off
        // (868.50) and added back as the store's price.
        sucesso("sem_valor_liquido",
                {{"a.xml", semLiquido(QStringLiteral("50"), 2, QString())},
                 {"b.xml", semLiquido(QStringLiteral("51"), 1, QStringLiteral("0.00"))}},
                {linha(QStringLiteral("50"), aut, QStringLiteral("918.50"), kCnpjTomador),
                 linha(QStringLiteral("51"), aut, QStringLiteral("918.50"), kCnpjTomador)}),
        {"sem_valor_algum",
         {{"a.xml", semValor(QStringLiteral("52"))}, {"b.xml", xml({QStringLiteral("53")})}},
         {1},
         kLoja,
         TResultadoImportacaoNFSe::ComErros,
         {kInicio,
          S(leitura(QStringLiteral("a.xml")) +
            QStringLiteral("NFS-e nº 52 sem valor (nem valor líquido nem valor dos serviços)")),
          kErros, S(kComErro)},
         {fimComIgnorados(1)},
         {linha(QStringLiteral("53"), aut, QStringLiteral("1000.00"), kCnpjTomador)}},
        // of the test environment: alone, and the second of a list
        {"ambiente_de_homologacao",
         {{"a.xml", nfseteste::kDeclaracao + deHomologacao(QStringLiteral("54"), true).toUtf8()},
          {"b.xml", nfseteste::Resposta(
                        QStringLiteral("ConsultarNfseFaixaResposta"),
                        QStringLiteral("<ListaNfse>") + nfseteste::CompNfse(nfse(QStringLiteral("55")), false) +
                            deHomologacao(QStringLiteral("56"), false) +
                            nfseteste::CompNfse(nfse(QStringLiteral("57")), false) + QStringLiteral("</ListaNfse>"))}},
         {1},
         kLoja,
         TResultadoImportacaoNFSe::ComErros,
         {kInicio,
          S(leitura(QStringLiteral("a.xml")) +
            QStringLiteral("a NFS-e (nº 54) é do ambiente de homologação (tpAmb 2), um documento de teste sem valor "
                           "fiscal: não foi importada")),
          S(leitura(QStringLiteral("b.xml")) +
            QStringLiteral("a 2ª NFS-e do arquivo (nº 56) é do ambiente de homologação (tpAmb 2), um documento de "
                           "teste sem valor fiscal: não foi importada")),
          kErros, S(kComErro)},
         {fimComIgnorados(1)},
         {linha(QStringLiteral("55"), aut, QStringLiteral("1000.00"), kCnpjTomador),
          linha(QStringLiteral("57"), aut, QStringLiteral("1000.00"), kCnpjTomador)}},
        sucesso("substituicao", {{"a.xml", substituicao(QStringLiteral("60"), QStringLiteral("61"))}},
                {linha(QStringLiteral("60"), QStringLiteral("CANCELADA"), QStringLiteral("1000.00"), kCnpjTomador),
                 linha(QStringLiteral("61"), aut, QStringLiteral("1000.00"), kCnpjTomador)}),
        {"padrao_nacional_e_pdf",
         {{"a.xml", nfseteste::kNacional}, {"b.xml", nfseteste::kPdf}, {"c.xml", xml({QStringLiteral("70")})}},
         {1},
         kLoja,
         TResultadoImportacaoNFSe::ComErros,
         {kInicio, S(kNacional), S(leitura(QStringLiteral("b.xml")) + kPdf), kErros, S(kComErro)},
         {fimComIgnorados(1) + kNacionalNaoImportada},
         {linha(QStringLiteral("70"), aut, QStringLiteral("1000.00"), kCnpjTomador)}},
        // The bad files sorted first, then every kind of good one; the second run finds them all
        // stored and logs the same bad files again.
        {"ruins_primeiro_reimportada",
         {{"01_pdf.xml", nfseteste::kPdf},
          {"02_rps.xml", kRps},
          {"03_nacional.xml", nfseteste::kNacional},
          {"04_erro.xml", nfseteste::kErro},
          {"05_cortado.xml", gerar(QStringLiteral("99")).left(300)},
          {"06_aninhado.xml", aninhado(300)},
          {"10_gerar.xml", gerar(QStringLiteral("10"))},
          {"11_faixa.xml", faixa(QStringLiteral("2"))},
          {"12_soap.xml", loteRps(QStringLiteral("30"), false)},
          {"13_soap_escapada.xml", loteRps(QStringLiteral("31"), true)},
          {"14_crlf.xml", "\r\n" + xml({QStringLiteral("40")})},
          {"15_bom.xml", "\xEF\xBB\xBF" + xml({QStringLiteral("41")})},
          {"16_sem_liquido.xml", semLiquido(QStringLiteral("50"), 2, QString())},
          {"17_repetida.xml", gerar(QStringLiteral("10"))}},
         {1, 1},
         kLoja,
         TResultadoImportacaoNFSe::ComErros,
         {kInicio, S(leitura(QStringLiteral("01_pdf.xml")) + kPdf),
          S(leitura(QStringLiteral("02_rps.xml")) + kSemNFSe + QStringLiteral(": contém somente RPS")), S(kNacional),
          S(leitura(QStringLiteral("04_erro.xml")) + kSemNFSe +
            QStringLiteral(": é uma resposta de erro do sistema municipal (E160 - Arquivo em desacordo com o XML "
                           "Schema)")),
          S(leitura(QStringLiteral("05_cortado.xml")) + kIlegivel + QStringLiteral("*")),
          S(leitura(QStringLiteral("06_aninhado.xml")) + kIlegivel + QStringLiteral("Excessive depth in document*")),
          kErros, S(kComErro)},
         {fimComIgnorados(5) + kNacionalNaoImportada},
         {linha(QStringLiteral("10"), aut, QStringLiteral("1000.00"), kCnpjTomador),
          faixaGravada(QStringLiteral("2"))[0], faixaGravada(QStringLiteral("2"))[1],
          faixaGravada(QStringLiteral("2"))[2],
          linha(QStringLiteral("30"), aut, QStringLiteral("1000.00"), kCnpjTomador),
          linha(QStringLiteral("31"), aut, QStringLiteral("1000.00"), kCnpjTomador),
          linha(QStringLiteral("40"), aut, QStringLiteral("1000.00"), kCnpjTomador),
          linha(QStringLiteral("41"), aut, QStringLiteral("1000.00"), kCnpjTomador),
          linha(QStringLiteral("50"), aut, QStringLiteral("918.50"), kCnpjTomador)}},
        // A document that is not a service the store provided is named and passed over; the
        // rest of its answer and of the folder are stored.
        estrangeira(
            "sem_prestador",
            {{"a.xml", xml(prestadaPor(QStringLiteral("8"), QString()))}, {"b.xml", xml({QStringLiteral("9")})}},
            S(QStringLiteral("Atenção! NFS-e sem prestador na importação de saída - Nº NFS-e: 8")),
            {linha(QStringLiteral("9"), aut, QStringLiteral("1000.00"), kCnpjTomador)}),
        estrangeira(
            "outro_prestador",
            {{"a.xml", xml(prestadaPor(QStringLiteral("8"), nfeteste::kFornecedorA))},
             {"b.xml", xml({QStringLiteral("9")})}},
            S(QStringLiteral("Atenção! NFS-e de outro prestador na importação de saída - Nº NFS-e: 8 - Prestador: ") +
              nfeteste::kFornecedorA),
            {linha(QStringLiteral("9"), aut, QStringLiteral("1000.00"), kCnpjTomador)}),
        estrangeira(
            "outro_prestador_entre_duas_da_loja",
            {{"a.xml", lista({nfse(QStringLiteral("7")), prestadaPor(QStringLiteral("8"), nfeteste::kFornecedorA),
                              nfse(QStringLiteral("9"))})}},
            S(QStringLiteral("Atenção! NFS-e de outro prestador na importação de saída - Nº NFS-e: 8 - Prestador: ") +
              nfeteste::kFornecedorA),
            {linha(QStringLiteral("7"), aut, QStringLiteral("1000.00"), kCnpjTomador),
             linha(QStringLiteral("9"), aut, QStringLiteral("1000.00"), kCnpjTomador)}),
        // A portal's list: twenty answers in one file, each after a byte-order
        // mark, every document stored and counted.
        {"vinte_respostas_seguidas_com_bom",
         {{"lista.xml", seguidas(vinte, bom)}},
         {1},
         kLoja,
         TResultadoImportacaoNFSe::Sucesso,
         {kInicio, S(QStringLiteral("Processo concluido...XMLs NFS-e importado com sucesso: 20 documentos gravados, "
                                    "0 já gravados, 0 arquivos não importados"))},
         {QStringLiteral("Processo concluido...XMLs NFS-e importado com sucesso: 20 documentos gravados, 0 já "
                         "gravados, 0 arquivos não importados")},
         vinteGravadas},
        // Declarations between the answers, the last one without its own, beside a
        // file of one; imported again, nothing more is stored.
        {"respostas_seguidas_com_declaracoes_reimportadas",
         {{"a.xml", seguidas({consultarRps(QStringLiteral("201")), consultarRps(QStringLiteral("202")),
                              consultarRps(QStringLiteral("203"), false)})},
          {"b.xml", consultarRps(QStringLiteral("204"))}},
         {1, 1},
         kLoja,
         TResultadoImportacaoNFSe::Sucesso,
         {kInicio, S(QStringLiteral("Processo concluido...XMLs NFS-e importado com sucesso: 0 documentos gravados, 4 "
                                    "já gravados, 0 arquivos não importados"))},
         {QStringLiteral("Processo concluido...XMLs NFS-e importado com sucesso: 0 documentos gravados, 4 já "
                         "gravados, 0 arquivos não importados")},
         {linha(QStringLiteral("201"), aut, QStringLiteral("1000.00"), kCnpjTomador),
          linha(QStringLiteral("202"), aut, QStringLiteral("1000.00"), kCnpjTomador),
          linha(QStringLiteral("203"), aut, QStringLiteral("1000.00"), kCnpjTomador),
          linha(QStringLiteral("204"), aut, QStringLiteral("1000.00"), kCnpjTomador)}},
        // A substitution, a document stored and then the answer to its
        // cancellation request, one after another: the replaced document and the
        // cancelled one stored as "CANCELADA".
        {"substituicao_e_cancelamento_seguidos",
         {{"a.xml",
           seguidas({substituicao(QStringLiteral("210"), QStringLiteral("211")), consultarRps(QStringLiteral("212")),
                     pedidoDeCancelamento(QStringLiteral("212"), kLoja)})}},
         {1},
         kLoja,
         TResultadoImportacaoNFSe::Sucesso,
         {kInicio,
          S(QStringLiteral("NFS-e nº 212 de 15/03/2024, tomador ") + kCnpjTomador +
            QStringLiteral(", cancelada depois de importada: gravada como CANCELADA")),
          S(QStringLiteral("Processo concluido...XMLs NFS-e importado com sucesso: 3 documentos gravados, 0 já "
                           "gravados, 1 cancelamento aplicado, 0 arquivos não importados"))},
         {kSucesso},
         {linha(QStringLiteral("210"), QStringLiteral("CANCELADA"), QStringLiteral("1000.00"), kCnpjTomador),
          linha(QStringLiteral("211"), aut, QStringLiteral("1000.00"), kCnpjTomador),
          linha(QStringLiteral("212"), QStringLiteral("CANCELADA"), QStringLiteral("1000.00"), kCnpjTomador)}},
        // An error answer among them is named with its place; the others are
        // stored, and the file counts as imported.
        {"resposta_de_erro_entre_seguidas",
         {{"a.xml", seguidas({gerar(QStringLiteral("221")), nfseteste::kErro, gerar(QStringLiteral("223"))})}},
         {1},
         kLoja,
         TResultadoImportacaoNFSe::ComErros,
         {kInicio,
          S(leitura(QStringLiteral("a.xml")) + QStringLiteral("documento XML 2 de 3 do arquivo: ") + kSemNFSe +
            QStringLiteral(": é uma resposta de erro do sistema municipal (E160 - Arquivo em desacordo com o XML "
                           "Schema)")),
          kErros,
          S(QStringLiteral("Processo concluido...XMLs NFS-e importado com erro: 2 documentos gravados, 0 já "
                           "gravados, 0 arquivos não importados"))},
         {kComErro},
         {linha(QStringLiteral("221"), aut, QStringLiteral("1000.00"), kCnpjTomador),
          linha(QStringLiteral("223"), aut, QStringLiteral("1000.00"), kCnpjTomador)}},
        // The last answer cut short loses only itself, named by its place and
        // line; the first one and the next file are stored.
        {"respostas_seguidas_a_ultima_cortada",
         {{"a.xml", seguidas({gerar(QStringLiteral("231")), gerar(QStringLiteral("232")).left(300)}, bom)},
          {"b.xml", gerar(QStringLiteral("233"))}},
         {1},
         kLoja,
         TResultadoImportacaoNFSe::ComErros,
         {kInicio,
          S(leitura(QStringLiteral("a.xml")) + QStringLiteral("documento XML 2 de 2 do arquivo: ") +
            respostaQuebrada(2)),
          kErros,
          S(QStringLiteral("Processo concluido...XMLs NFS-e importado com erro: 2 documentos gravados, 0 já "
                           "gravados, 0 arquivos não importados"))},
         {kComErro},
         {linha(QStringLiteral("231"), aut, QStringLiteral("1000.00"), kCnpjTomador),
          linha(QStringLiteral("233"), aut, QStringLiteral("1000.00"), kCnpjTomador)}},
        // Six CompNfse one a line, the fourth cut: the five whole ones stored.
        // A document type declaration refuses its file, and in a list its
        // answer alone.
        {"quarta_de_seis_cortada_e_declaracao_de_tipo",
         {{"a.xml", seisCompNfse},
          {"b.xml", comDeclaracaoDeTipo(QStringLiteral("310"))},
          {"c.xml", seguidas({gerar(QStringLiteral("311")), comDeclaracaoDeTipo(QStringLiteral("312")),
                              gerar(QStringLiteral("313"))})}},
         {1},
         kLoja,
         TResultadoImportacaoNFSe::ComErros,
         {kInicio,
          S(leitura(QStringLiteral("a.xml")) + QStringLiteral("documento XML 4 de 6 do arquivo: ") +
            respostaQuebrada(5)),
          S(leitura(QStringLiteral("b.xml")) + kDeclaracaoDeTipo),
          S(leitura(QStringLiteral("c.xml")) + QStringLiteral("documento XML 2 de 3 do arquivo: ") + kDeclaracaoDeTipo),
          kErros,
          S(QStringLiteral("Processo concluido...XMLs NFS-e importado com erro: 7 documentos gravados, 0 já "
                           "gravados, 1 arquivo não importado"))},
         {fimComIgnorados(1)},
         {linha(QStringLiteral("301"), aut, QStringLiteral("1000.00"), kCnpjTomador),
          linha(QStringLiteral("302"), aut, QStringLiteral("1000.00"), kCnpjTomador),
          linha(QStringLiteral("303"), aut, QStringLiteral("1000.00"), kCnpjTomador),
          linha(QStringLiteral("305"), aut, QStringLiteral("1000.00"), kCnpjTomador),
          linha(QStringLiteral("306"), aut, QStringLiteral("1000.00"), kCnpjTomador),
          linha(QStringLiteral("311"), aut, QStringLiteral("1000.00"), kCnpjTomador),
          linha(QStringLiteral("313"), aut, QStringLiteral("1000.00"), kCnpjTomador)}},
        {"pasta_vazia", {}, {1}, kLoja, TResultadoImportacaoNFSe::Sucesso, {kInicio, S(kSucesso)}, {kSucesso}, {}},
        // A store of alphanumeric CNPJ is the provider of its own NFS-e, also
        // when the document writes the CNPJ formatted and in small letters.
        {"prestador_de_cnpj_alfanumerico",
         {{"a.xml", xml(prestadaPor(QStringLiteral("9"), QStringLiteral("12ABC34501DE35")))},
          {"b.xml", xml(prestadaPor(QStringLiteral("10"), QStringLiteral("12.abc.345/01de-35")))}},
         {1},
         QStringLiteral("12ABC34501DE35"),
         TResultadoImportacaoNFSe::Sucesso,
         {kInicio, S(kSucesso)},
         {kSucesso},
         {linha(QStringLiteral("10"), aut, QStringLiteral("1000.00"), kCnpjTomador),
          linha(QStringLiteral("9"), aut, QStringLiteral("1000.00"), kCnpjTomador)}},
    };
}

// Exact, or a prefix when the expected text ends with "*"; a "*" inside it
// stands for any text of one line.
void Confere(const QStringList& obtido, const QStringList& esperado) {
    // Checked before the loop, which reads `obtido` by the indexes of `esperado`. An ASSERT leaves
    // this function alone and not its caller, so the checks after a call to Confere still run and
    // can report more.
    ASSERT_EQ(obtido.size(), esperado.size()) << obtido.join(QLatin1Char('\n')).toStdString();
    for (qsizetype i = 0; i < esperado.size(); ++i) {
        const QString& e = esperado[i];
        // Without a "*" the texts are compared directly, which gives a clearer message on failure
        // than a pattern that did not match.
        if (!e.contains(QLatin1Char('*'))) {
            EXPECT_EQ(obtido[i], e);
            continue;
        }
        // The pieces between the stars are escaped, since the messages are full of characters such
        // as "(", "." and "[" that a pattern would read as its own.
        QStringList partes = e.split(QLatin1Char('*'));
        for (QString& p : partes)
            p = QRegularExpression::escape(p);
        // A "*" in the middle must not cross a line break. Thus "erro: *" followed by a line about
        // one file accepts any counts, but fails if another line has come between the two.
        QString padrao = partes.join(QStringLiteral("[^\n]*"));
        // A final "*" leaves an empty last piece, which the join has already turned into the rest
        // of that line; this lets the match run on over further lines, as parser errors and boxes
        // may have several.
        if (e.endsWith(QLatin1Char('*')))
            padrao += QStringLiteral("[\\s\\S]*");
        // The pattern is anchored at both ends, so text before the expected start is an error too,
        // and text after the end unless a final "*" allows it.
        EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(padrao)).match(obtido[i]).hasMatch())
            << obtido[i].toStdString() << " / " << e.toStdString();
    }
}

// Reads back the whole table as text rows to compare with linha(). The sort by store, number and
// taker makes the result independent of the order of insertion and the same on both databases.
QStringList gravadas(QSqlDatabase db) {
    QStringList r;
    QSqlQuery q(db);
    // EXPECT and not ASSERT, because the function returns a value and googletest allows ASSERT in
    // void functions only. If the query fails the list stays empty.
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT Origem, Modelo, Numero, Situacao, Valor, CNPJ_CPF, Razao_Social, Loja "
                                      "FROM sped_nfe_nfce_nfse_importada ORDER BY Loja, Numero, CNPJ_CPF")));
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < 8; ++i) {
            // A NULL and an empty text both become "" below, so the comparison of rows could not
            // tell them apart. The column must hold an empty text when there is no taker.
            if (i == 5) {
                EXPECT_FALSE(q.value(i).isNull()) << "CNPJ_CPF NULL";
            }
            // The value is formatted here with two decimals, so that it does not matter in which
            // type or with how many digits the driver returns it.
            campos << (i == 4 ? QString::number(q.value(i).toDouble(), 'f', 2) : q.value(i).toString());
        }
        r << campos.join(QLatin1Char('|'));
    }
    return r;
}

// Runs the case's imports on `db` and checks the results.
void Importa(QSqlDatabase db, const Caso& c) {
    // The scripted UI is shared by all tests of the process; queued answers or messages left by an
    // earlier one would otherwise be counted in this case.
    ScriptedUI::current().reset();
    QTemporaryDir pasta;
    for (const Arquivo& a : c.arquivos)
        grava(pasta.filePath(a.nome), a.dados);
    ScriptedUI& ui = ScriptedUI::current();
    LogMemoria log;
    // One object makes all the runs of a case, so its counts have to begin again with each. In the
    // first case a total kept from the first run would show 3 documents stored where 0 are
    // expected.
    TImportacaoNFSe importacao(db, log);
    TResultadoImportacaoNFSe resultado{};
    // The expected log is that of the last run although it is not cleared here, so Executa has to
    // start each run with an empty log. The boxes belong to the UI and are cleared by this loop.
    for (int loja : c.lojas) {
        ui.messages.clear();
        // The dialog's answer is a file, and the import works on the folder it lies in. This one
        // is never created: its name has no meaning, and each run uses up one answer.
        ui.files.push_back(pasta.filePath(QStringLiteral("qualquer.txt")));
        resultado = importacao.Executa({loja, c.cnpjLoja});
    }
    EXPECT_EQ(resultado, c.resultado);
    Confere(log.textos(), c.linhas);
    Confere(ui.texts(), c.mensagens);
    EXPECT_EQ(gravadas(db), c.gravadas);
    // The progress gauge must be hidden again after every kind of end, a refused folder and an
    // empty one included.
    EXPECT_FALSE(log.gaugeVisivel);
    // The messages tab is opened exactly when the log has the line about errors, so a folder
    // imported without errors must leave the user where they were.
    EXPECT_EQ(log.abaMensagens, c.linhas.contains(kErros));
    // The last dialog was opened without a starting folder.
    EXPECT_EQ(ui.fileDialogFolders.back(), QString());
}

class ImportacaoNFSe : public ::testing::TestWithParam<Caso> {};

TEST_P(ImportacaoNFSe, GravaRegistraEMostra) {
    // Each case gets a database of its own, so numbers such as 1 or 10 can be used again from case
    // to case without being found as already stored.
    testsupport::FirebirdTestDb banco;
    Importa(banco.db(), GetParam());
}

// The same folders on the MySQL/MariaDB fallback store the same rows.
TEST_P(ImportacaoNFSe, NoMariaDBGravaAsMesmasLinhas) {
    // Stands before the database is created, as that line already needs the server this one asks
    // for.
    QUORIX_REQUIRE_MYSQL();
    testsupport::MySqlTestDb banco;
    Importa(banco.db(), GetParam());
}

// The case's name becomes the last part of the test's name, which googletest limits to letters,
// digits and underscores and requires to be unique. Names in casos() have to keep to this.
INSTANTIATE_TEST_SUITE_P(Pastas, ImportacaoNFSe, ::testing::ValuesIn(casos()),
                         [](const auto& info) { return std::string(info.param.nome); });

// No answer is queued for the file dialog, and the scripted UI then acts as a user who cancels.
// The run must end before anything is read: one log line, no box and no row.
TEST(ImportacaoNFSeDialogo, CanceladoSoDeixaALinhaInicial) {
    ScriptedUI::current().reset();
    testsupport::FirebirdTestDb banco;
    LogMemoria log;
    TImportacaoNFSe importacao(banco.db(), log);
    EXPECT_EQ(importacao.Executa({1, kLoja}), TResultadoImportacaoNFSe::Cancelada);
    EXPECT_EQ(log.textos(), QStringList{kInicio});
    EXPECT_TRUE(ScriptedUI::current().texts().isEmpty());
    EXPECT_EQ(gravadas(banco.db()), QStringList{});
}

} // namespace

namespace {

// The taker's name keeps its accents in the row, and the stored XML reads
// back to the same number, taker and values.
TEST(ImportacaoNFSeXml, XmlGuardadoReleOsMesmosValores) {
    ScriptedUI::current().reset();
    testsupport::FirebirdTestDb banco;
    QTemporaryDir pasta;
    const QString nome = QStringLiteral("Comércio São João");
    QByteArray dados = xml({QStringLiteral("88")});
    // The default name is found by its exact bytes and replaced by one with accents in UTF-8. If
    // the builder wrote the name differently nothing would be replaced, and the check of
    // Razao_Social would show it.
    dados.replace(QByteArray("Tomador ") + kCnpjTomador.toUtf8(), nome.toUtf8());
    grava(pasta.filePath(QStringLiteral("a.xml")), dados);
    LogMemoria log;
    TImportacaoNFSe importacao(banco.db(), log);
    // Goes straight to the folder, without the dialog. ASSERT, because the row read below would
    // not be there if the import had failed.
    ASSERT_EQ(importacao.ImportaPasta({1, kLoja}, pasta.path()), TResultadoImportacaoNFSe::Sucesso);

    QSqlQuery q(banco.db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Razao_Social, XML FROM sped_nfe_nfce_nfse_importada")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), nome);
    nfse::TNFSeX componente;
    nfse::ConfiguraNFSe(componente);
    // The column is turned into text by the program's own function and read by the same component
    // that reads NFS-e files, so the test covers the whole way back and not just the stored bytes.
    ASSERT_TRUE(componente.NotasFiscais().LoadFromString(importacao::TextoDaColuna(q.value(1))));
    ASSERT_EQ(componente.NotasFiscais().Count(), 1);
    const nfse::TNFSe& n = componente.NotasFiscais()[0]->NFSe;
    EXPECT_EQ(n.Numero, QStringLiteral("88"));
    EXPECT_EQ(n.Tomador.RazaoSocial, nome);
    EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, kCnpjTomador);
    // The row's value is 1000.00, net value plus withheld ISS, but the XML has to keep the
    // document's own 950.00 and 50.00: the sum is made for the column and not written into the
    // document.
    EXPECT_DOUBLE_EQ(n.ValoresNfse.ValorLiquidoNfse, 950.0);
    EXPECT_DOUBLE_EQ(n.ValoresNfse.ValorIss, 50.0);
}

// Each document cut out of an answer is stored as a CompNfse of its own that
// the NFS-e reader reads back to the row's number, taker, provider, value and
// situation; importing the folder again stores nothing twice.
TEST(ImportacaoNFSeXml, DocumentosDeRespostasRelemOsMesmosValores) {
    ScriptedUI::current().reset();
    testsupport::FirebirdTestDb banco;
    QTemporaryDir pasta;
    // The "&" is escaped once as XML and again when the answer is put as text into the SOAP
    // envelope. Unescaping once too few or once too many would change the name in the row or break
    // the stored XML.
    const QString nome = QStringLiteral("Comércio São João & Filhos");
    grava(pasta.filePath(QStringLiteral("a.xml")), loteRps(QStringLiteral("31"), true, nome));
    grava(pasta.filePath(QStringLiteral("b.xml")), faixa(QStringLiteral("2")));
    grava(pasta.filePath(QStringLiteral("c.xml")), substituicao(QStringLiteral("60"), QStringLiteral("61")));
    grava(pasta.filePath(QStringLiteral("d.xml")), semLiquido(QStringLiteral("50"), 1, QString()));
    LogMemoria log;
    TImportacaoNFSe importacao(banco.db(), log);
    ASSERT_EQ(importacao.ImportaPasta({1, kLoja}, pasta.path()), TResultadoImportacaoNFSe::Sucesso)
        << log.textos().join(QLatin1Char('\n')).toStdString();
    // One document from the SOAP answer, three from the range, two from the substitution and one
    // lone file.
    EXPECT_EQ(importacao.Gravados(), 7);

    const QStringList esperadas{
        faixaGravada(QStringLiteral("2"))[0],
        faixaGravada(QStringLiteral("2"))[1],
        faixaGravada(QStringLiteral("2"))[2],
        QStringList{QStringLiteral("Saida"), QStringLiteral("98"), QStringLiteral("31"), QStringLiteral("AUTORIZADA"),
                    QStringLiteral("1000.00"), kCnpjTomador, nome, QStringLiteral("1")}
            .join(QLatin1Char('|')),
        linha(QStringLiteral("50"), QStringLiteral("AUTORIZADA"), QStringLiteral("918.50"), kCnpjTomador),
        linha(QStringLiteral("60"), QStringLiteral("CANCELADA"), QStringLiteral("1000.00"), kCnpjTomador),
        linha(QStringLiteral("61"), QStringLiteral("AUTORIZADA"), QStringLiteral("1000.00"), kCnpjTomador)};
    EXPECT_EQ(gravadas(banco.db()), esperadas);

    QSqlQuery q(banco.db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Numero, Situacao, Valor, CNPJ_CPF, Razao_Social, XML "
                                      "FROM sped_nfe_nfce_nfse_importada ORDER BY Numero")));
    nfse::TNFSeX componente;
    nfse::ConfiguraNFSe(componente);
    int lidas = 0;
    while (q.next()) {
        const QString numero = q.value(0).toString();
        SCOPED_TRACE(numero.toStdString());
        const QString texto = importacao::TextoDaColuna(q.value(5));
        EXPECT_TRUE(texto.contains(QLatin1String("CompNfse")));
        // The stored text must be the document alone. Each of these is the name, or part of the
        // name, of an element that stood around it in one of the answers.
        for (const char* fora : {"Envelope", "Resposta", "ListaNfse", "RetSubstituicao"})
            EXPECT_FALSE(texto.contains(QLatin1String(fora))) << fora;
        // Cleared before each load, so that index 0 below is the document just read and not the
        // one of an earlier row.
        componente.NotasFiscais().Clear();
        ASSERT_TRUE(componente.NotasFiscais().LoadFromString(texto));
        const nfse::TNFSe& n = componente.NotasFiscais()[0]->NFSe;
        EXPECT_EQ(n.Numero, numero);
        EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, q.value(3).toString());
        EXPECT_EQ(n.Tomador.RazaoSocial, q.value(4).toString());
        EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, kLoja);
        // The value is worked out again from the stored XML and must come to what the column
        // holds, also for number 50, whose XML has no net value. Both are compared as text with
        // two decimals, to keep rounding of doubles out of it.
        EXPECT_EQ(QString::number(ValorDaNFSe(n), 'f', 2), QString::number(q.value(2).toDouble(), 'f', 2));
        // A document counts as cancelled by its status or by naming its replacement. Number 22
        // came with a cancellation and number 60 with a substitution, so both ways are met here.
        const bool cancelada = n.SituacaoNfse == nfse::TStatusNFSe::snCancelado || !n.NfseSubstituidora.isEmpty();
        EXPECT_EQ(cancelada, q.value(1).toString() == QLatin1String("CANCELADA"));
        ++lidas;
    }
    // Without this count the loop would pass unnoticed if the query returned no rows.
    EXPECT_EQ(lidas, 7);

    // The counts are those of the latest run: 0 stored and 7 repeated, not added to the 7 of the
    // first import.
    EXPECT_EQ(importacao.ImportaPasta({1, kLoja}, pasta.path()), TResultadoImportacaoNFSe::Sucesso);
    EXPECT_EQ(importacao.Gravados(), 0);
    EXPECT_EQ(importacao.Repetidos(), 7);
    EXPECT_EQ(importacao.Ignorados(), 0);
    EXPECT_EQ(gravadas(banco.db()), esperadas);
}

} // namespace

namespace {

// A database error (a number longer than its column) stops the walk
// naming the file; the rows stored before it stay.
TEST(ImportacaoNFSeBanco, ErroDoBancoNomeiaOArquivo) {
    ScriptedUI::current().reset();
    testsupport::FirebirdTestDb banco;
    QTemporaryDir pasta;
    grava(pasta.filePath(QStringLiteral("a.xml")), xml({QStringLiteral("1")}));
    // 300 digits make a well-formed document that the import reads without complaint, so that the
    // error arises in the database when the row is stored.
    const QByteArray longo = xml({QString(300, QLatin1Char('9'))});
    grava(pasta.filePath(QStringLiteral("b.xml")), longo);
    grava(pasta.filePath(QStringLiteral("c.xml")), xml({QStringLiteral("3")}));
    LogMemoria log;
    // Written by hand because ImportaPasta is called directly; it makes the expected log the same
    // as after a run through the dialog.
    importacao::Registra(log, QStringLiteral("- "), TImportacaoNFSe::LinhaInicial());
    TImportacaoNFSe importacao(banco.db(), log);
    // Unlike a file that cannot be read, which is passed over, a database error ends the run:
    // number 3 is not stored, and the log ends with kErros and has no closing line with counts.
    EXPECT_EQ(importacao.ImportaPasta({1, kLoja}, pasta.path()), TResultadoImportacaoNFSe::Interrompida);
    Confere(log.textos(), {kInicio, QStringLiteral("- Processo com erro: arquivo b.xml: *"), kErros});
    Confere(ScriptedUI::current().texts(), {QStringLiteral("Erro: arquivo b.xml: *")});
    EXPECT_FALSE(log.gaugeVisivel);
    EXPECT_EQ(gravadas(banco.db()), QStringList{linha(QStringLiteral("1"), QStringLiteral("AUTORIZADA"),
                                                      QStringLiteral("1000.00"), kCnpjTomador)});
}

} // namespace

namespace {

// Every column of the rows but Situacao, and Situacao apart: a cancellation
// changes the one and leaves the other.
struct Linhas {
    // Each entry begins with the number in both lists, so a difference shows at once which
    // document it belongs to.
    QStringList resto;
    QStringList situacoes;
};

Linhas linhasCompletas(QSqlDatabase db) {
    Linhas r;
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT Numero, Situacao, Origem, Modelo, Data_Emissao, Valor, XML, CNPJ_CPF, "
                                      "Razao_Social, Loja FROM sped_nfe_nfce_nfse_importada ORDER BY Numero")));
    while (q.next()) {
        QStringList campos;
        // Begins at 2 because number and status are taken separately below. Column 6 is the XML
        // and goes through TextoDaColuna like everywhere else; it is part of `resto`, so a
        // cancellation must not touch the stored document either.
        for (int i = 2; i < 10; ++i)
            campos << (i == 6 ? importacao::TextoDaColuna(q.value(i)) : q.value(i).toString());
        r.resto << q.value(0).toString() + QLatin1Char('|') + campos.join(QLatin1Char('|'));
        r.situacoes << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
    }
    return r;
}

// The whole document with its cancellation attached, as a later query returns it.
// pedidoDeCancelamento() is the other form, in which the document itself is not repeated.
Nfse cancelada(const QString& numero) {
    Nfse n = nfse(numero);
    n.depois = nfseteste::Cancelamento();
    return n;
}

// The month's answer stores 80, 81 and 82; a later answer shows 81
// cancelled, and holds 84 first as issued and further on cancelled; a
// substitution answer replaces 82 by 83; the answer to a cancellation
// request cancels 80. The stored rows of 80, 81, 82 and 84 become
// "CANCELADA", each stored once and with nothing else changed, and the
// consolidated file's F550 of the NFS-e takes 83 alone. A cancellation of
// an NFS-e never imported, or of another provider's, is named.
TEST(ImportacaoNFSeCancelamento, RespostaPosteriorCancelaAsGravadas) {
    ScriptedUI::current().reset();
    testsupport::FirebirdTestDb banco;
    contribteste::Unidades(banco.db());
    geracaoteste::PastaPrograma programa;
    QTemporaryDir mes;
    QTemporaryDir depois;
    grava(mes.filePath(QStringLiteral("a.xml")),
          lista({nfse(QStringLiteral("80")), nfse(QStringLiteral("81")), nfse(QStringLiteral("82"))}));
    grava(depois.filePath(QStringLiteral("a.xml")),
          lista({cancelada(QStringLiteral("81")), nfse(QStringLiteral("84")), cancelada(QStringLiteral("84"))}));
    grava(depois.filePath(QStringLiteral("b.xml")), substituicao(QStringLiteral("82"), QStringLiteral("83")));
    LogMemoria log;
    TImportacaoNFSe importacao(banco.db(), log);
    ASSERT_EQ(importacao.ImportaPasta({1, kLoja}, mes.path()), TResultadoImportacaoNFSe::Sucesso);
    // Taken between the two imports, as the state that the cancellations must leave alone except
    // for Situacao.
    const Linhas antes = linhasCompletas(banco.db());

    // The log and the UI serve all the imports of this test. Both are emptied by hand before a run
    // whose texts are checked, or the closing line of the run before would be among them.
    log.linhas.clear();
    ScriptedUI::current().messages.clear();
    EXPECT_EQ(importacao.ImportaPasta({1, kLoja}, depois.path()), TResultadoImportacaoNFSe::Sucesso);
    const QString aviso = QStringLiteral("- NFS-e nº %1 de 15/03/2024, tomador ") + kCnpjTomador +
                          QStringLiteral(", %2 depois de importada: gravada como CANCELADA");
    // The notices come in the order of the walk: 81 and 84 from a.xml, then 82 from b.xml. The
    // last one says "substituída", though its row also becomes CANCELADA.
    Confere(log.textos(), {aviso.arg(QStringLiteral("81"), QStringLiteral("cancelada")),
                           aviso.arg(QStringLiteral("84"), QStringLiteral("cancelada")),
                           aviso.arg(QStringLiteral("82"), QStringLiteral("substituída")), S(kSucesso)});
    EXPECT_EQ(
        ScriptedUI::current().texts(),
        QStringList{QStringLiteral("Processo concluido...XMLs NFS-e importado com sucesso: 2 documentos gravados, "
                                   "0 já gravados, 3 cancelamentos aplicados, 0 arquivos não importados")});
    EXPECT_FALSE(log.abaMensagens);
    // Five documents were read and each is counted once. 84 as first issued and 83 are stored; 81,
    // the second 84 and 82 change a row and so count as cancellations and not as already stored.
    EXPECT_EQ(importacao.Gravados(), 2);
    EXPECT_EQ(importacao.Canceladas(), 3);
    EXPECT_EQ(importacao.Repetidos(), 0);
    const Linhas cancelado = linhasCompletas(banco.db());
    const QStringList situacoes{QStringLiteral("80|AUTORIZADA"), QStringLiteral("81|CANCELADA"),
                                QStringLiteral("82|CANCELADA"), QStringLiteral("83|AUTORIZADA"),
                                QStringLiteral("84|CANCELADA")};
    EXPECT_EQ(cancelado.situacoes, situacoes);
    ASSERT_EQ(cancelado.resto.size(), 5);
    // The first three rows by number are 80, 81 and 82, the ones that were there before. 83 and 84
    // are new and have nothing to be compared with.
    EXPECT_EQ(cancelado.resto.mid(0, 3), antes.resto);

    // Imported again, the later answers change nothing.
    EXPECT_EQ(importacao.ImportaPasta({1, kLoja}, depois.path()), TResultadoImportacaoNFSe::Sucesso);
    EXPECT_EQ(importacao.Gravados(), 0);
    EXPECT_EQ(importacao.Canceladas(), 0);
    // All five documents count as already stored now. The answer still holds 84 as first issued,
    // and reading it again must not turn the cancelled row back into AUTORIZADA.
    EXPECT_EQ(importacao.Repetidos(), 5);
    EXPECT_EQ(linhasCompletas(banco.db()).resto, cancelado.resto);
    EXPECT_EQ(linhasCompletas(banco.db()).situacoes, situacoes);

    QTemporaryDir pedidos;
    grava(pedidos.filePath(QStringLiteral("a.xml")), pedidoDeCancelamento(QStringLiteral("80"), kLoja));
    grava(pedidos.filePath(QStringLiteral("b.xml")), pedidoDeCancelamento(QStringLiteral("99"), kLoja));
    // Number 83 is stored for this store, but the request names another provider. Numbers repeat
    // from one provider to the next, so a match by number alone would cancel the wrong document.
    grava(pedidos.filePath(QStringLiteral("c.xml")),
          pedidoDeCancelamento(QStringLiteral("83"), nfeteste::kFornecedorA));
    log.linhas.clear();
    ScriptedUI::current().messages.clear();
    EXPECT_EQ(importacao.ImportaPasta({1, kLoja}, pedidos.path()), TResultadoImportacaoNFSe::ComErros);
    Confere(log.textos(),
            {aviso.arg(QStringLiteral("80"), QStringLiteral("cancelada")),
             S(QStringLiteral("Cancelamento de NFS-e não importada - Nº NFS-e: 99")),
             S(QStringLiteral("Atenção! NFS-e de outro prestador na importação de saída - Nº NFS-e: 83 - Prestador: ") +
               nfeteste::kFornecedorA),
             kErros, S(kComErro)});
    // Each of the three files ends differently: 80 is the cancellation applied, the unknown 99
    // makes its file count as not imported, and the one of another provider is counted in the last
    // line and not among the files.
    EXPECT_EQ(ScriptedUI::current().texts(),
              QStringList{QStringLiteral("Processo concluido...XMLs NFS-e importado com erro: 0 documentos gravados, 0 "
                                         "já gravados, 1 cancelamento aplicado, 1 arquivo não importado\n1 arquivo "
                                         "não foi importado: veja os erros na aba Mensagens.\n1 NFS-e de outro "
                                         "prestador ou sem prestador não foi importada.")});
    EXPECT_EQ(importacao.Canceladas(), 1);
    const Linhas pedido = linhasCompletas(banco.db());
    EXPECT_EQ(pedido.situacoes, (QStringList{QStringLiteral("80|CANCELADA"), QStringLiteral("81|CANCELADA"),
                                             QStringLiteral("82|CANCELADA"), QStringLiteral("83|AUTORIZADA"),
                                             QStringLiteral("84|CANCELADA")}));
    EXPECT_EQ(pedido.resto, cancelado.resto);

    // Services of 1000.00 each: 83 is the month's one receipt, its base the same.
    geracaoteste::LogGeracao acompanhamento;
    pis_cofins::TGeracaoPisCofins geracao(banco.db(), &acompanhamento);
    // The first day of March 2024, the month of the documents, which are dated 15/03/2024. In
    // another month they would not be in the generated file at all.
    const QDate marco(2024, 3, 1);
    ASSERT_EQ(geracao.Executa(contribteste::Opcoes(marco), contribteste::Loja()),
              pis_cofins::TResultadoGeracaoPisCofins::Concluido)
        << ScriptedUI::current().texts().join('\n').toStdString();
    const QByteArray arquivo = geracaoteste::LeArquivo(pis_cofins::TGeracaoPisCofins::PastaSaida() + QLatin1Char('/') +
                                                       pis_cofins::TGeracaoPisCofins::NomeArquivo(marco));
    QStringList f550;
    for (const QString& l : geracaoteste::Linhas(arquivo, QStringLiteral("|F550|"))) {
        // Index 0 of these fields is the receipt, 3 its base and 11 the document model, 98 being
        // that of the NFS-e. value() gives an empty text beyond the end, so a shorter line is
        // passed over without stopping the test.
        const QStringList c = contribteste::Campos(l);
        if (c.value(11) == QLatin1String("98"))
            f550 << c.value(0) + QLatin1Char('|') + c.value(3);
    }
    // Five documents of 1000.00 are stored, but the four cancelled ones must not be taxed. Any of
    // them let through would show here as a larger sum or another line.
    EXPECT_EQ(f550, QStringList{QStringLiteral("1000,00|1000,00")});
}

// A SOAP answer whose escaped payload passes 12 MB: 480 documents whose
// descriptions of 15,120 characters hold markup characters, every one stored.
TEST(ImportacaoNFSeGrande, SoapComCargaDeDozeMegabytes) {
    ScriptedUI::current().reset();
    testsupport::FirebirdTestDb banco;
    QTemporaryDir pasta;
    const int total = 480;
    // The markup characters make the text grow with each escape: one "&" is 5 characters in the
    // document and 9 once the answer has been escaped into the envelope.
    const QString descricao = QStringLiteral("Assessoria & consultoria <mensal>; ").repeated(420);
    QString corpo;
    // The numbers run from 1001 to 1480, all of four digits, so that MIN and MAX over a text
    // column give the same result as over numbers.
    for (int i = 1; i <= total; ++i)
        corpo += nfseteste::CompNfse(nfse(QString::number(1000 + i)), false)
                     .replace(QStringLiteral("<Discriminacao>Assessoria</Discriminacao>"),
                              QStringLiteral("<Discriminacao>") + descricao.toHtmlEscaped() +
                                  QStringLiteral("</Discriminacao>"));
    const QByteArray resposta = nfseteste::Resposta(QStringLiteral("ConsultarLoteRpsResposta"),
                                                    QStringLiteral("<Situacao>4</Situacao><ListaNfse>") + corpo +
                                                        QStringLiteral("</ListaNfse>"));
    const QByteArray envelope = nfseteste::Soap(QStringLiteral("ConsultarLoteRps"), resposta, true);
    // Guards the purpose of the test: if the builder's documents became smaller, the payload would
    // no longer reach the size to be tried, and the test says so before it imports.
    ASSERT_GT(envelope.size(), 12 * 1000 * 1000);
    grava(pasta.filePath(QStringLiteral("a.xml")), envelope);
    LogMemoria log;
    TImportacaoNFSe importacao(banco.db(), log);
    ASSERT_EQ(importacao.ImportaPasta({1, kLoja}, pasta.path()), TResultadoImportacaoNFSe::Sucesso)
        << log.textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(importacao.Gravados(), total);
    QSqlQuery q(banco.db());
    // Asks the database for totals in place of comparing 480 rows. Count, first, last and the sum
    // of 480 x 1000.00 = 480000.00 together would show a document lost, stored twice or given a
    // wrong value.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*), MIN(Numero), MAX(Numero), SUM(Valor) FROM "
                                      "sped_nfe_nfce_nfse_importada WHERE Situacao = 'AUTORIZADA'")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), total);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("1001"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("1480"));
    EXPECT_EQ(QString::number(q.value(3).toDouble(), 'f', 2), QStringLiteral("480000.00"));
}

// Each entry that is no regular file, and a file one byte over the cap, is
// named with why and passed over; the NFS-e after it is stored. The memory
// the run takes stays far below what reading a device until the end would.
TEST(ImportacaoNFSeEntradasNaoLidas, NomeadasEAProximaGravada) {
    testsupport::FirebirdTestDb banco;
    // The peak is a high-water mark that does not fall again, so the difference taken at the end
    // covers every entry of the loop, including memory that was released in the meantime.
    const qint64 picoAntes = testsupport::PeakResidentBytes();
    for (const nfeteste::EntradaNaoLida& e : nfeteste::EntradasNaoLidas()) {
        SCOPED_TRACE(e.nome);
        ScriptedUI::current().reset();
        // The database is created once for all the entries, so the row of number 5 must go before
        // the next round; otherwise it would count as already stored.
        banco.exec(QStringLiteral("DELETE FROM sped_nfe_nfce_nfse_importada"));
        QTemporaryDir tmp;
        const QDir pasta(tmp.path());
        ASSERT_TRUE(e.cria(pasta));
        grava(pasta.filePath(QStringLiteral("b.xml")), xml({QStringLiteral("5")}));
        LogMemoria log;
        importacao::Registra(log, QStringLiteral("- "), TImportacaoNFSe::LinhaInicial());
        TImportacaoNFSe importacao(banco.db(), log);
        EXPECT_EQ(importacao.ImportaPasta({1, kLoja}, pasta.path()), TResultadoImportacaoNFSe::ComErros);
        // Given in full, since these counts are the point: one document stored and one file not
        // imported, both in the singular.
        const QString fim = QStringLiteral(
            "Processo concluido...XMLs NFS-e importado com erro: 1 documento gravado, 0 já gravados, 1 arquivo não "
            "importado");
        EXPECT_EQ(log.textos(), (QStringList{kInicio, S(leitura(e.arquivo) + e.porque(pasta)), kErros, S(fim)}));
        EXPECT_EQ(ScriptedUI::current().texts(),
                  QStringList{fim + QStringLiteral("\n1 arquivo não foi importado: veja os erros na aba Mensagens.")});
        EXPECT_EQ(gravadas(banco.db()), QStringList{linha(QStringLiteral("5"), QStringLiteral("AUTORIZADA"),
                                                          QStringLiteral("1000.00"), kCnpjTomador)});
        EXPECT_FALSE(log.gaugeVisivel);
    }
    EXPECT_LT(testsupport::PeakResidentBytes() - picoAntes, 200LL * 1024 * 1024);
}

// The import of a folder whose second file needs more memory than the
// process may take, in a child that exits 0 when all is as expected and
// names on stderr what is not.
void ImportaSemMemoria() {
    // The checks here go through this object and not through googletest, because the parent sees
    // nothing of the child but its exit code and its stderr.
    testsupport::ChildChecks confere;
    ScriptedUI::current().reset();
    testsupport::FirebirdTestDb banco;
    QTemporaryDir tmp;
    const QDir pasta(tmp.path());
    // An ordinary file that must still be imported under the limit. It proves that the memory left
    // is enough for normal work and gives the later checks a row that has to survive.
    grava(pasta.filePath(QStringLiteral("a.xml")), xml({QStringLiteral("1")}));
    // within the cap, but more than the memory left
    confere(nfeteste::CriaEsparso(pasta.filePath(QStringLiteral("b.xml")), 60LL * 1024 * 1024),
            QStringLiteral("b.xml não foi criado"));
    grava(pasta.filePath(QStringLiteral("c.xml")), xml({QStringLiteral("3")}));

    LogMemoria log;
    importacao::Registra(log, QStringLiteral("- "), TImportacaoNFSe::LinhaInicial());
    TImportacaoNFSe importacao(banco.db(), log);
    TResultadoImportacaoNFSe resultado{};
    {
        // The limit lasts as long as this object. The block ends right after the import, so that
        // the comparisons, the database reads and the second import run with normal memory again.
        const testsupport::AddressSpaceLimit limite(40LL * 1024 * 1024);
        // Without the limit the import would read b.xml and merely refuse its content, so a limit
        // that could not be set is reported as such.
        confere(limite.set(), QStringLiteral("o limite de memória não foi posto"));
        resultado = importacao.ImportaPasta({1, kLoja}, pasta.path());
    }
    confere(resultado == TResultadoImportacaoNFSe::Interrompida, QStringLiteral("resultado não é Interrompida"));
    const QString motivo = QStringLiteral(
        "memória insuficiente ao importar o arquivo b.xml: a importação parou aqui e os documentos gravados antes "
        "foram mantidos. Feche outros programas e importe a pasta de novo (os já gravados não se repetem).");
    // The file that ran out of memory is not counted as not imported: the run stopped at it, and
    // the reason is given apart, after the counts in the box and before them in the log.
    const QString fim = QStringLiteral(
        "Processo concluido...XMLs NFS-e importado com erro: 1 documento gravado, 0 já gravados, 0 arquivos não "
        "importados");
    const QStringList linhas{kInicio, S(QStringLiteral("Processo com erro: ") + motivo), kErros, S(fim)};
    confere(log.textos() == linhas, QStringLiteral("log: ") + log.textos().join(QLatin1Char('\n')));
    confere(ScriptedUI::current().texts() == QStringList{fim + QLatin1Char('\n') + motivo},
            QStringLiteral("caixas: ") + ScriptedUI::current().texts().join(QLatin1Char('\n')));
    confere(!log.gaugeVisivel, QStringLiteral("gauge visível"));
    confere(gravadas(banco.db()) == QStringList{linha(QStringLiteral("1"), QStringLiteral("AUTORIZADA"),
                                                      QStringLiteral("1000.00"), kCnpjTomador)},
            QStringLiteral("gravadas: ") + gravadas(banco.db()).join(QLatin1Char('\n')));

    // With memory again the folder is imported again: the store is free,
    // what was stored is not repeated.
    QFile::remove(pasta.filePath(QStringLiteral("b.xml")));
    LogMemoria outro;
    // A new object and a new log, as after a restart of the program. a.xml is found already stored
    // and c.xml, not reached before, is stored now: one of each.
    TImportacaoNFSe denovo(banco.db(), outro);
    confere(denovo.ImportaPasta({1, kLoja}, pasta.path()) == TResultadoImportacaoNFSe::Sucesso &&
                denovo.Gravados() == 1 && denovo.Repetidos() == 1,
            QStringLiteral("segunda importação: ") + outro.textos().join(QLatin1Char('\n')));

    // Ends the child with the result of all the checks. EXPECT_EXIT needs the process to exit
    // here; returning from this function would itself be a failure.
    confere.Exit();
}

// Run in a child started afresh (not forked beside the database engine's
// threads), whose address space is bounded while it imports.
TEST(ImportacaoNFSeSemMemoria, ParaComAContagemEMantemOGravado) {
    // In this style googletest starts the program again for the child and runs this test from its
    // beginning up to the statement below, so nothing with side effects should be put before it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The empty pattern accepts any text on stderr; the exit code alone decides.
    EXPECT_EXIT(ImportaSemMemoria(), ::testing::ExitedWithCode(0), "");
}

} // namespace
