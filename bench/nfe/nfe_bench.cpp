// Loading NF-e texts through the document list: many small NFC-e documents,
// one document of 50, 500 or 5,000 items (time should grow with the size),
// and one of 5,000 items whose texts are full of entities and accents, each
// beside a libxml2 stream over the same texts, measured in the same
// iterations (counter razao_piso) and as benchmarks of their own.

#include "contra_piso.h"
#include "fluxo_libxml2.h"
#include "nfe/chaveacesso.h"
#include "nfe/notasfiscais.h"

#include <QByteArray>
#include <QString>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

QByteArray item(int n) {
    return QStringLiteral(
               "<det nItem=\"%1\"><prod><cProd>%2</cProd><cEAN>7891000%3</cEAN><xProd>PRODUTO &amp; CIA %1 "
               "Açúcar</xProd><NCM>19059090</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>2.0000</qCom>"
               "<vUnCom>4.9900000000</vUnCom><vProd>9.98</vProd><cEANTrib>7891000%3</cEANTrib><uTrib>UN</uTrib>"
               "<qTrib>2.0000</qTrib><vUnTrib>4.9900000000</vUnTrib><indTot>1</indTot></prod><imposto>"
               "<vTotTrib>1.20</vTotTrib><ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>"
               "<PIS><PISOutr><CST>49</CST><vBC>0.00</vBC><pPIS>0.00</pPIS><vPIS>0.00</vPIS></PISOutr></PIS>"
               "<COFINS><COFINSOutr><CST>49</CST><vBC>0.00</vBC><pCOFINS>0.00</pCOFINS><vCOFINS>0.00</vCOFINS>"
               "</COFINSOutr></COFINS></imposto></det>")
        .arg(n)
        .arg(1000 + n)
        .arg(100000 + n)
        .toUtf8();
}

// The same item with entities, decimal references and accented letters in
// its description and in its notes, the kind of text a store's system writes.
QByteArray itemComEntidades(int n) {
    QByteArray t = item(n);
    const QByteArray descricao = "PRODUTO &amp; CIA " + QByteArray::number(n) + " Açúcar</xProd>";
    t.replace(descricao, QStringLiteral("FEIJÃO &quot;CARIOCA&quot; &amp; ARROZ &lt;1KG&gt; N&#186; %1 Açúcar "
                                        "&#201; CAF&#xC9; &#x41;</xProd>")
                             .arg(n)
                             .toUtf8());
    t.replace("</imposto></det>",
              "</imposto><infAdProd>LOTE " + QByteArray::number(n) +
                  " &#8211; validade &lt;12/2027&gt; &#225;gua &apos;sem g&#225;s&apos;</infAdProd></det>");
    return t;
}

// An NFC-e of `itens` items behind its UTF-8 declaration, each item made by
// `fazItem`.
template <typename FazItem> QByteArray nfce(int numero, int itens, FazItem fazItem) {
    QByteArray dets;
    for (int i = 1; i <= itens; ++i)
        dets += fazItem(i);
    const QString semDigito =
        QStringLiteral("352611456789120001556500100%1110293847").arg(numero, 7, 10, QLatin1Char('0'));
    const QByteArray digito = QByteArray::number(nfe::DigitoChave(semDigito));
    const QByteArray chave = semDigito.toLatin1() + digito;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
           "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
           "<infNFe versao=\"4.00\" Id=\"NFe" +
           chave +
           "\"><ide><cUF>35</cUF><cNF>10293847</cNF><natOp>VENDA AO CONSUMIDOR</natOp><mod>65</mod>"
           "<serie>1</serie><nNF>" +
           QByteArray::number(numero) +
           "</nNF><dhEmi>2026-11-10T18:42:05-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest>"
           "<cMunFG>3550308</cMunFG><tpImp>4</tpImp><tpEmis>1</tpEmis><cDV>" +
           digito +
           "</cDV><tpAmb>1</tpAmb>"
           "<finNFe>1</finNFe><indFinal>1</indFinal><indPres>1</indPres><procEmi>0</procEmi>"
           "<verProc>PDV 1.0</verProc></ide><emit><CNPJ>45678912000155</CNPJ><xNome>QUORIX MERCADO LTDA</xNome>"
           "<enderEmit><xLgr>RUA DAS FLORES</xLgr><nro>100</nro><xBairro>CENTRO</xBairro><cMun>3550308</cMun>"
           "<xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01001000</CEP></enderEmit><IE>111222333444</IE><CRT>1</CRT>"
           "</emit>" +
           dets +
           "<total><ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vProd>49.90</vProd><vNF>49.90</vNF></ICMSTot>"
           "</total><transp><modFrete>9</modFrete></transp><pag><detPag><tPag>01</tPag><vPag>50.00</vPag>"
           "</detPag><vTroco>0.10</vTroco></pag></infNFe><infNFeSupl><qrCode><![CDATA[https://x?p=" +
           chave + "]]></qrCode></infNFeSupl></NFe><protNFe versao=\"4.00\"><infProt><chNFe>" + chave +
           "</chNFe><dhRecbto>2026-11-10T18:42:09-03:00</dhRecbto><nProt>135260000100101</nProt>"
           "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>";
}

QByteArray nfce(int numero, int itens) {
    return nfce(numero, itens, [](int i) { return item(i); });
}

// 5,000 such items behind the UTF-8 declaration.
QByteArray nfceComEntidades() {
    return nfce(1, 5000, itemComEntidades);
}

const std::vector<QByteArray>& dezMilTextos() {
    static const std::vector<QByteArray> textos = [] {
        std::vector<QByteArray> t;
        t.reserve(10000);
        for (int i = 0; i < 10000; ++i)
            t.push_back(nfce(i + 1, 5));
        return t;
    }();
    return textos;
}

// 10,000 stored NFC-e texts of five items, each loaded as a generation does;
// razao_piso is its time over a libxml2 stream of the same texts, each text
// streamed just after it is loaded.
void BM_DezMilNFCe(benchmark::State& state) {
    const std::vector<QByteArray>& textos = dezMilTextos();
    {
        // The first load of the process also pays for its heap growing to
        // the size of 10,000 documents: one load before the timed ones.
        nfe::TNFeComponente componente;
        for (const QByteArray& t : textos)
            componente.NotasFiscais.LoadFromString(t);
    }
    bench::TContraPiso razao;
    for (auto _ : state) {
        nfe::TNFeComponente componente;
        for (const QByteArray& t : textos) {
            razao.Mede([&] { componente.NotasFiscais.LoadFromString(t); });
            razao.MedePiso([&] {
                if (bench::LeFluxoLibxml2(t.constData(), static_cast<int>(t.size())) == 0)
                    state.SkipWithError("libxml2 não leu um texto");
            });
        }
        benchmark::DoNotOptimize(componente.NotasFiscais.Count());
        if (componente.NotasFiscais.Count() != 10000)
            state.SkipWithError("documentos faltando");
        razao.FimDaIteracao(state);
    }
    razao.Publica(state);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_DezMilNFCe)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same 10,000 texts through a libxml2 stream.
void BM_FluxoLibxml2DezMilNFCe(benchmark::State& state) {
    const std::vector<QByteArray>& textos = dezMilTextos();
    for (auto _ : state) {
        for (const QByteArray& t : textos)
            if (bench::LeFluxoLibxml2(t.constData(), static_cast<int>(t.size())) == 0)
                state.SkipWithError("libxml2 não leu um texto");
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FluxoLibxml2DezMilNFCe)->Unit(benchmark::kMillisecond);

// One document of `itens` items loaded in each iteration, razao_piso its
// time over a libxml2 stream of the same text.
void leDocumento(benchmark::State& state, const QByteArray& texto, int itens) {
    bench::TContraPiso razao;
    for (auto _ : state) {
        razao.Mede([&] {
            nfe::TNFeComponente componente;
            componente.NotasFiscais.LoadFromString(texto);
            if (componente.NotasFiscais.GetItem(0)->NFe.Det.Count() != itens)
                state.SkipWithError("itens faltando");
        });
        razao.MedePiso([&] {
            if (bench::LeFluxoLibxml2(texto.constData(), static_cast<int>(texto.size())) == 0)
                state.SkipWithError("libxml2 não leu o texto");
        });
        razao.FimDaIteracao(state);
    }
    razao.Publica(state);
    state.SetItemsProcessed(state.iterations() * itens);
    state.SetBytesProcessed(state.iterations() * texto.size());
}

// The same document through a libxml2 stream alone.
void fluxoDoDocumento(benchmark::State& state, const QByteArray& texto, int itens) {
    for (auto _ : state) {
        if (bench::LeFluxoLibxml2(texto.constData(), static_cast<int>(texto.size())) == 0)
            state.SkipWithError("libxml2 não leu o texto");
    }
    state.SetItemsProcessed(state.iterations() * itens);
    state.SetBytesProcessed(state.iterations() * texto.size());
}

// One document of N items: time per item should stay flat from 50 to 5,000.
void BM_DocumentoDeNItens(benchmark::State& state) {
    const int itens = static_cast<int>(state.range(0));
    leDocumento(state, nfce(1, itens), itens);
}
BENCHMARK(BM_DocumentoDeNItens)->Arg(50)->Arg(500)->Arg(5000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FluxoLibxml2DocumentoDeNItens(benchmark::State& state) {
    const int itens = static_cast<int>(state.range(0));
    fluxoDoDocumento(state, nfce(1, itens), itens);
}
BENCHMARK(BM_FluxoLibxml2DocumentoDeNItens)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

// One document of 5,000 items full of entities and accented text: the
// reader's goal is at most three times its floor.
void BM_DocumentoComEntidades(benchmark::State& state) {
    leDocumento(state, nfceComEntidades(), 5000);
}
BENCHMARK(BM_DocumentoComEntidades)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FluxoLibxml2DocumentoComEntidades(benchmark::State& state) {
    fluxoDoDocumento(state, nfceComEntidades(), 5000);
}
BENCHMARK(BM_FluxoLibxml2DocumentoComEntidades)->Unit(benchmark::kMillisecond);

// Many documents in one text: the cutting stays linear.
void BM_UmTextoComNDocumentos(benchmark::State& state) {
    const int documentos = static_cast<int>(state.range(0));
    QByteArray texto;
    for (int i = 0; i < documentos; ++i)
        texto += nfce(i + 1, 5).mid(38); // without the declaration
    texto.prepend("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    for (auto _ : state) {
        nfe::TNFeComponente componente;
        componente.NotasFiscais.LoadFromString(texto);
        if (componente.NotasFiscais.Count() != documentos)
            state.SkipWithError("documentos faltando");
    }
    state.SetItemsProcessed(state.iterations() * documentos);
}
BENCHMARK(BM_UmTextoComNDocumentos)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
