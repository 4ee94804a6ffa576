// The national service list: the items of the list annexed to Lei
// Complementar 116/2003 as amended by Lei Complementar 157/2016, keyed by
// group * 100 + item, written without accents and ending in a period (with
// the few irregular entries the readers expect).

#include "nfse/servicos.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace nfse {

namespace {

struct ItemServico {
    int chave;
    const char16_t* descricao;
};

constexpr ItemServico kItens[] = {
    {101, u"Analise e desenvolvimento de sistemas."},
    {102, u"Programacao."},
    {103, u"Processamento, armazenamento ou hospedagem de dados, textos, imagens, videos, paginas eletronicas, "
          u"aplicativos e sistemas de informacao, entre outros formatos, e congeneres."},
    {104, u"Elaboracao de programas de computadores, inclusive de jogos eletronicos, independentemente da arquitetura "
          u"construtiva da maquina em que o programa sera executado, incluindo tablets, smartphones e congeneres."},
    {105, u"Licenciamento ou cessao de direito de uso de programas de computacao."},
    {106, u"Assessoria e consultoria em informatica."},
    {107, u"Suporte tecnico em informatica, inclusive instalacao, configuracao e manutencao de programas de computacao "
          u"e bancos de dados."},
    {108, u"Planejamento, confeccao, manutencao e atualizacao de paginas eletronicas."},
    {109,
     u"Disponibilizacao, sem cessao definitiva, de conteudos de audio, video, imagem e texto por meio da internet, "
     u"respeitada a imunidade de livros, jornais e periodicos (exceto a distribuicao de conteudos pelas prestadoras de "
     u"Servico de Acesso Condicionado, de que trata a Lei no 12.485, de 12 de setembro de 2011, sujeita ao ICMS)."},
    {201, u"Servicos de pesquisas e desenvolvimento de qualquer natureza."},
    {301, u"(VETADO)"},
    {302, u"Cessao de direito de uso de marcas e de sinais de propaganda."},
    {303, u"Exploracao de saloes de festas, centro de convencoes, escritorios virtuais, stands,quadras esportivas, "
          u"estadios, ginasios, auditorios, casas de espetaculos, parques de diversoes, canchas e congeneres, para "
          u"realizacao de eventos ou negocios de qualquer natureza."},
    {304, u"Locacao, sublocacao, arrendamento, direito de passagem ou permissao de uso, compartilhado ou nao, de "
          u"ferrovia, rodovia, postes, cabos, dutos e condutos de qualquer natureza."},
    {305, u"Cessao de andaimes, palcos, coberturas e outras estruturas de uso temporario."},
    {401, u"Medicina e biomedicina."},
    {402, u"Analises clinicas, patologia, eletricidade medica, radioterapia, quimioterapia, ultra-sonografia, "
          u"ressonancia magnetica, radiologia, tomografia e congeneres."},
    {403, u"Hospitais, clinicas, laboratorios, sanatorios, manicomios, casas de saude, prontos-socorros, ambulatorios "
          u"e congeneres."},
    {404, u"Instrumentacao cirurgica."},
    {405, u"Acupuntura."},
    {406, u"Enfermagem, inclusive servicos auxiliares."},
    {407, u"Servicos farmaceuticos."},
    {408, u"Terapia ocupacional, fisioterapia e fonoaudiologia."},
    {409, u"Terapias de qualquer especie destinadas ao tratamento fisico, organico e mental."},
    {410, u"Nutricao."},
    {411, u"Obstetricia."},
    {412, u"Odontologia."},
    {413, u"Ortoptica."},
    {414, u"Proteses sob encomenda."},
    {415, u"Psicanalise."},
    {416, u"Psicologia."},
    {417, u"Casas de repouso e de recuperacao, creches, asilos e congeneres."},
    {418, u"Inseminacao artificial, fertilizacao in vitro e congeneres."},
    {419, u"Bancos de sangue, leite, pele, olhos, ovulos, semen e congeneres."},
    {420, u"Coleta de sangue, leite, tecidos, semen, orgaos e materiais biologicos de qualquer especie."},
    {421, u"Unidade de atendimento, assistencia ou tratamento movel e congeneres."},
    {422, u"Planos de medicina de grupo ou individual e convenios para prestacao de assistencia medica, hospitalar, "
          u"odontologica e congeneres."},
    {423, u"Outros planos de saude que se cumpram atraves de servicos de terceiros contratados, credenciados, "
          u"cooperados ou apenas pagos pelo operador do plano mediante indicacao do beneficiario."},
    {501, u"Medicina veterinaria e zootecnia."},
    {502, u"Hospitais, clinicas, ambulatorios, prontos-socorros e congeneres, na area veterinaria."},
    {503, u"Laboratorios de analise na area veterinaria."},
    {504, u"Inseminacao artificial, fertilizacao in vitro e congeneres."},
    {505, u"Bancos de sangue e de orgaos e congeneres."},
    {506, u"Coleta de sangue, leite, tecidos, semen, orgaos e materiais biologicos de qualquer especie."},
    {507, u"Unidade de atendimento, assistencia ou tratamento movel e congeneres."},
    {508, u"Guarda, tratamento, amestramento, embelezamento, alojamento e congeneres."},
    {509, u"Planos de atendimento e assistencia medico-veterinaria."},
    {601, u"Barbearia, cabeleireiros, manicuros, pedicuros e congeneres."},
    {602, u"Esteticistas, tratamento de pele, depilacao e congeneres."},
    {603, u"Banhos, duchas, sauna, massagens e congeneres."},
    {604, u"Ginastica, danca, esportes, natacao, artes marciais e demais atividades fisicas."},
    {605, u"Centros de emagrecimento, spa e congeneres."},
    {606, u"Aplicacao de tatuagens, piercings e congeneres."},
    {701, u"Engenharia, agronomia, agrimensura, arquitetura, geologia, urbanismo, paisagismo e congeneres."},
    {702, u"Execucao, por administracao, empreitada ou subempreitada, de obras de construcao civil, hidraulica ou "
          u"eletrica e de outras obras semelhantes, inclusive sondagem, perfuracao de pocos, escavacao, drenagem e "
          u"irrigacao, terraplanagem, pavimentacao, concretagem e a instalacao e montagem de produtos, pecas e "
          u"equipamentos (exceto o fornecimento de mercadorias produzidas pelo prestador de servicos fora do local da "
          u"prestacao dos servicos, que fica sujeito ao ICMS)."},
    {703, u"Elaboracao de planos diretores, estudos de viabilidade, estudos organizacionais e outros, relacionados com "
          u"obras e servicos de engenharia; elaboracao de anteprojetos, projetos basicos e projetos executivos para "
          u"trabalhos de engenharia."},
    {704, u"Demolicao."},
    {705, u"Reparacao, conservacao e reforma de edificios, estradas, pontes, portos e congeneres (exceto o "
          u"fornecimento de mercadorias produzidas pelo prestador dos servicos, fora do local da prestacao dos "
          u"servicos, que fica sujeito ao ICMS)."},
    {706, u"Colocacao e instalacao de tapetes, carpetes, assoalhos, cortinas, revestimentos de parede, vidros, "
          u"divisorias, placas de gesso e congeneres, com material fornecido pelo tomador do servico."},
    {707, u"Recuperacao, raspagem, polimento e lustracao de pisos e congeneres."},
    {708, u"Calafetacao."},
    {709, u"Varricao, coleta, remocao, incineracao, tratamento, reciclagem, separacao e destinacao final de lixo, "
          u"rejeitos e outros residuos quaisquer."},
    {710, u"Limpeza, manutencao e conservacao de vias e logradouros publicos, imoveis, chamines, piscinas, parques, "
          u"jardins e congeneres."},
    {711, u"Decoracao e jardinagem, inclusive corte e poda de arvores."},
    {712, u"Controle e tratamento de efluentes de qualquer natureza e de agentes fisicos, quimicos e biologicos."},
    {713,
     u"Dedetizacao, desinfeccao, desinsetizacao, imunizacao, higienizacao, desratizacao, pulverizacao e congeneres."},
    {714, u"(VETADO)"},
    {715, u"(VETADO)"},
    {716, u"Florestamento, reflorestamento, semeadura, adubacao, reparacao de solo, plantio, silagem, colheita, corte "
          u"e descascamento de arvores, silvicultura, exploracao florestal e dos servicos congeneres indissociaveis da "
          u"formacao, manutencao e colheita de florestas, para quaisquer fins e por quaisquer meios."},
    {717, u"Escoramento, contencao de encostas e servicos congeneres."},
    {718, u"Limpeza e dragagem de rios, portos, canais, baias, lagos, lagoas, represas, acudes e congeneres."},
    {719, u"Acompanhamento e fiscalizacao da execucao de obras de engenharia, arquitetura e urbanismo."},
    {720, u"Aerofotogrametria (inclusive interpretacao), cartografia, mapeamento, levantamentos topograficos, "
          u"batimetricos, geograficos, geodesicos, geologicos, geofisicos e congeneres."},
    {721, u"Pesquisa, perfuracao, cimentacao, mergulho, perfilagem, concretacao, testemunhagem, pescaria, estimulacao "
          u"e outros servicos relacionados com a exploracao e explotacao de petroleo, gas natural e de outros recursos "
          u"minerais."},
    {722, u"Nucleacao e bombardeamento de nuvens e congeneres."},
    {801, u"Ensino regular pre-escolar, fundamental, medio e superior."},
    {802,
     u"Instrucao, treinamento, orientacao pedagogica e educacional, avaliacao de conhecimentos de qualquer natureza."},
    {901, u"Hospedagem de qualquer natureza em hoteis, apart-service condominiais, flat, apart-hoteis, hoteis "
          u"residencia, residence-service, suite service, hotelaria maritima, moteis, pensoes e congeneres; ocupacao "
          u"por temporada com fornecimento de servico (o valor da alimentacao e gorjeta, quando incluido no preco da "
          u"diaria, fica sujeito ao Imposto Sobre Servicos)."},
    {902, u"Agenciamento, organizacao, promocao, intermediacao e execucao de programas de turismo, passeios, viagens, "
          u"excursoes, hospedagens e congeneres."},
    {903, u"Guias de turismo."},
    {1001, u"Agenciamento, corretagem ou intermediacao de cambio, de seguros, de cartoes de credito, de planos de "
           u"saude e de planos de previdencia privada."},
    {1002,
     u"Agenciamento, corretagem ou intermediacao de titulos em geral, valores mobiliarios e contratos quaisquer."},
    {1003, u"Agenciamento, corretagem ou intermediacao de direitos de propriedade industrial, artistica ou literaria."},
    {1004, u"Agenciamento, corretagem ou intermediacao de contratos de arrendamento mercantil (leasing), de franquia "
           u"(franchising) e de faturizacao (factoring)."},
    {1005,
     u"Agenciamento, corretagem ou intermediacao de bens moveis ou imoveis, nao abrangidos em outros itens ou "
     u"subitens, inclusive aqueles realizados no ambito de Bolsas de Mercadorias e Futuros, por quaisquer meios."},
    {1006, u"Agenciamento maritimo."},
    {1007, u"Agenciamento de noticias."},
    {1008, u"Agenciamento de publicidade e propaganda, inclusive o agenciamento de veiculacao por quaisquer meios."},
    {1009, u"Representacao de qualquer natureza, inclusive comercial."},
    {1010, u"Distribuicao de bens de terceiros."},
    {1101, u"Guarda e estacionamento de veiculos terrestres automotores, de aeronaves e de embarcacoes."},
    {1102, u"Vigilancia, seguranca ou monitoramento de bens, pessoas e semoventes"},
    {1103, u"Escolta, inclusive de veiculos e cargas."},
    {1104, u"Armazenamento, deposito, carga, descarga, arrumacao e guarda de bens de qualquer especie."},
    {1201, u"Espetaculos teatrais."},
    {1202, u"Exibicoes cinematograficas."},
    {1203, u"Espetaculos circenses."},
    {1204, u"Programas de auditorio."},
    {1205, u"Parques de diversoes, centros de lazer e congeneres."},
    {1206, u"Boates, taxi-dancing e congeneres."},
    {1207, u"Shows, ballet, dancas, desfiles, bailes, operas, concertos, recitais, festivais e congeneres."},
    {1208, u"Feiras, exposicoes, congressos e congeneres."},
    {1209, u"Bilhares, boliches e diversoes eletronicas ou nao."},
    {1210, u"Corridas e competicoes de animais."},
    {1211, u"Competicoes esportivas ou de destreza fisica ou intelectual, com ou sem a participacao do espectador."},
    {1212, u"Execucao de musica."},
    {1213, u"Producao, mediante ou sem encomenda previa, de eventos, espetaculos, entrevistas, shows, ballet, dancas, "
           u"desfiles, bailes, teatros, operas, concertos, recitais, festivais e congeneres."},
    {1214, u"Fornecimento de musica para ambientes fechados ou nao, mediante transmissao por qualquer processo."},
    {1215, u"Desfiles de blocos carnavalescos ou folcloricos, trios eletricos e congeneres."},
    {1216, u"Exibicao de filmes, entrevistas, musicais, espetaculos, shows, concertos, desfiles, operas, competicoes "
           u"esportivas, de destreza intelectual ou congeneres."},
    {1217, u"Recreacao e animacao, inclusive em festas e eventos de qualquer natureza."},
    {1301, u"(VETADO)"},
    {1302, u"Fonografia ou gravacao de sons, inclusive trucagem, dublagem, mixagem e congeneres."},
    {1303, u"Fotografia e cinematografia, inclusive revelacao, ampliacao, copia, reproducao, trucagem e congeneres."},
    {1304, u"Reprografia, microfilmagem e digitalizacao."},
    {1305, u"Composicao grafica, inclusive confeccao de impressos graficos, fotocomposicao, clicheria, zincografia, "
           u"litografia e fotolitografia, exceto se destinados a posterior operacao de comercializacao ou "
           u"industrializacao, ainda que incorporados, de qualquer forma, a outra mercadoria que deva ser objeto de "
           u"posterior circulacao, tais como bulas, rotulos, etiquetas, caixas, cartuchos, embalagens e manuais "
           u"tecnicos e de instrucao, quando ficarao sujeitos ao ICMS."},
    {1401, u"Lubrificacao, limpeza, lustracao, revisao, carga e recarga, conserto, restauracao, blindagem, manutencao "
           u"e conservacao de maquinas, veiculos, aparelhos, equipamentos, motores, elevadores ou de qualquer objeto "
           u"(exceto pecas e partes empregadas, que ficam sujeitas ao ICMS)."},
    {1402, u"Assistencia tecnica."},
    {1403, u"Recondicionamento de motores (exceto pecas e partes empregadas, que ficam sujeitas ao ICMS)."},
    {1404, u"Recauchutagem ou regeneracao de pneus."},
    {1405, u"Restauracao, recondicionamento, acondicionamento, pintura, beneficiamento, lavagem, secagem, tingimento, "
           u"galvanoplastia, anodizacao, corte, recorte, plastificacao, costura, acabamento, polimento e congeneres de "
           u"objetos quaisquer."},
    {1406, u"Instalacao e montagem de aparelhos, maquinas e equipamentos, inclusive montagem industrial, prestados ao "
           u"usuario final, exclusivamente com material por ele fornecido."},
    {1407, u"Colocacao de molduras e congeneres."},
    {1408, u"Encadernacao, gravacao e douracao de livros, revistas e congeneres."},
    {1409, u"Alfaiataria e costura, quando o material for fornecido pelo usuario final, exceto aviamento."},
    {1410, u"Tinturaria e lavanderia."},
    {1411, u"Tapecaria e reforma de estofamentos em geral."},
    {1412, u"Funilaria e lanternagem."},
    {1413, u"Carpintaria e serralheria."},
    {1414, u"Guincho intramunicipal, guindaste e icamento."},
    {1501, u"Administracao de fundos quaisquer, de consorcio, de cartao de credito ou debito e congeneres, de carteira "
           u"de clientes, de cheques pre-datados e congeneres."},
    {1502, u"Abertura de contas em geral, inclusive conta-corrente, conta de investimentos e aplicacao e caderneta de "
           u"poupanca, no Pais e no exterior, bem como a manutencao das referidas contas ativas e inativas."},
    {1503, u"Locacao e manutencao de cofres particulares, de terminais eletronicos, de terminais de atendimento e de "
           u"bens e equipamentos em geral."},
    {1504, u"Fornecimento ou emissao de atestados em geral, inclusive atestado de idoneidade, atestado de capacidade "
           u"financeira e congeneres."},
    {1505, u"Cadastro, elaboracao de ficha cadastral, renovacao cadastral e congeneres, inclusao ou exclusao no "
           u"Cadastro de Emitentes de Cheques sem Fundos - CCF ou em quaisquer outros bancos cadastrais."},
    {1506, u"Emissao, reemissao e fornecimento de avisos, comprovantes e documentos em geral; abono de firmas; coleta "
           u"e entrega de documentos, bens e valores; comunicacao com outra agencia ou com a administracao central; "
           u"licenciamento eletronico de veiculos; transferencia de veiculos; agenciamento fiduciario ou depositario; "
           u"devolucao de bens em custodia."},
    {1507, u"Acesso, movimentacao, atendimento e consulta a contas em geral, por qualquer meio ou processo, inclusive "
           u"por telefone, fac-simile, internet e telex, acesso a terminais de atendimento, inclusive vinte e quatro "
           u"horas; acesso a outro banco e a rede compartilhada; fornecimento de saldo, extrato e demais informacoes "
           u"relativas a contas em geral, por qualquer meio ou processo."},
    {1508, u"Emissao, reemissao, alteracao, cessao, substituicao, cancelamento e registro de contrato de credito; "
           u"estudo, analise e avaliacao de operacoes de credito; emissao, concessao, alteracao ou contratacao de "
           u"aval, fianca, anuencia e congeneres; servicos relativos a abertura de credito, para quaisquer fins."},
    {1509, u"Arrendamento mercantil (leasing) de quaisquer bens, inclusive cessao de direitos e obrigacoes, "
           u"substituicao de garantia, alteracao, cancelamento e registro de contrato, e demais servicos relacionados "
           u"ao arrendamento mercantil (leasing)."},
    {1510, u"Servicos relacionados a cobrancas, recebimentos ou pagamentos em geral, de titulos quaisquer, de contas "
           u"ou carnes, de cambio, de tributos e por conta de terceiros, inclusive os efetuados por meio eletronico, "
           u"automatico ou por maquinas de atendimento; fornecimento de posicao de cobranca, recebimento ou pagamento; "
           u"emissao de carnes, fichas de compensacao, impressos e documentos em geral."},
    {1511, u"Devolucao de titulos, protesto de titulos, sustacao de protesto, manutencao de titulos, reapresentacao de "
           u"titulos, e demais servicos a eles relacionados."},
    {1512, u"Custodia em geral, inclusive de titulos e valores mobiliarios."},
    {1513, u"Servicos relacionados a operacoes de cambio em geral, edicao, alteracao, prorrogacao, cancelamento e "
           u"baixa de contrato de cambio; emissao de registro de exportacao ou de credito; cobranca ou deposito no "
           u"exterior; emissao, fornecimento e cancelamento de cheques de viagem; fornecimento, transferencia, "
           u"cancelamento e demais servicos relativos a carta de credito de importacao, exportacao e garantias "
           u"recebidas; envio e recebimento de mensagens em geral relacionadas a operacoes de cambio."},
    {1514, u"Fornecimento, emissao, reemissao, renovacao e manutencao de cartao magnetico, cartao de credito, cartao "
           u"de debito, cartao salario e congeneres."},
    {1515, u"Compensacao de cheques e titulos quaisquer; servicos relacionados a deposito, inclusive deposito "
           u"identificado, a saque de contas quaisquer, por qualquer meio ou processo, inclusive em terminais "
           u"eletronicos e de atendimento."},
    {1516, u"Emissao, reemissao, liquidacao, alteracao, cancelamento e baixa de ordens de pagamento, ordens de credito "
           u"e similares, por qualquer meio ou processo; servicos relacionados a transferencia de valores, dados, "
           u"fundos, pagamentos e similares, inclusive entre contas em geral."},
    {1517,
     u"Emissao, fornecimento, devolucao, sustacao, cancelamento e oposicao de cheques quaisquer, avulso ou por talao."},
    {1518, u"Servicos relacionados a credito imobiliario, avaliacao e vistoria de imovel ou obra, analise tecnica e "
           u"juridica, emissao, reemissao, alteracao, transferencia e renegociacao de contrato, emissao e reemissao do "
           u"termo de quitacao e demais servicos relacionados a credito imobiliario."},
    {1520, u"Engenharia, agronomia, arquitetura, urbanismo e congêneres."},
    {1601,
     u"Servicos de transporte coletivo municipal rodoviario, metroviario, ferroviario e aquaviario de passageiros."},
    {1602, u"Outros servicos de transporte de natureza municipal."},
    {1701, u"Assessoria ou consultoria de qualquer natureza, nao contida em outros itens desta lista; analise, exame, "
           u"pesquisa, coleta, compilacao e fornecimento de dados e informacoes de qualquer natureza, inclusive "
           u"cadastro e similares."},
    {1702, u"Datilografia, digitacao, estenografia, expediente, secretaria em geral, resposta audivel, redacao, "
           u"edicao, interpretacao, revisao, traducao, apoio e infra-estrutura administrativa e congeneres."},
    {1703, u"Planejamento, coordenacao, programacao ou organizacao tecnica, financeira ou administrativa."},
    {1704, u"Recrutamento, agenciamento, selecao e colocacao de mao-de-obra."},
    {1705, u"Fornecimento de mao-de-obra, mesmo em carater temporario, inclusive de empregados ou trabalhadores, "
           u"avulsos ou temporarios, contratados pelo prestador de servico."},
    {1706, u"Propaganda e publicidade, inclusive promocao de vendas, planejamento de campanhas ou sistemas de "
           u"publicidade, elaboracao de desenhos, textos e demais materiais publicitarios."},
    {1707, u"(VETADO)"},
    {1708, u"Franquia (franchising)."},
    {1709, u"Pericias, laudos, exames tecnicos e analises tecnicas."},
    {1710, u"Planejamento, organizacao e administracao de feiras, exposicoes, congressos e congeneres."},
    {1711, u"Organizacao de festas e recepcoes; bufe (exceto o fornecimento de alimentacao e bebidas, que fica sujeito "
           u"ao ICMS)."},
    {1712, u"Administracao em geral, inclusive de bens e negocios de terceiros."},
    {1713, u"Leilao e congeneres."},
    {1714, u"Advocacia."},
    {1715, u"Arbitragem de qualquer especie, inclusive juridica."},
    {1716, u"Auditoria."},
    {1717, u"Analise de Organizacao e Metodos."},
    {1718, u"Atuaria e calculos tecnicos de qualquer natureza."},
    {1719, u"Contabilidade, inclusive servicos tecnicos e auxiliares."},
    {1720, u"Consultoria e assessoria economica ou financeira."},
    {1721, u"Estatistica."},
    {1722, u"Cobranca em geral."},
    {1723,
     u"Assessoria, analise, avaliacao, atendimento, consulta, cadastro, selecao, gerenciamento de informacoes, "
     u"administracao de contas a receber ou a pagar e em geral, relacionados a operacoes de faturizacao (factoring)."},
    {1724, u"Apresentacao de palestras, conferencias, seminarios e congeneres."},
    {1725, u"Insercao de textos, desenhos e outros materiais de propaganda e publicidade, em qualquer meio (exceto em "
           u"livros, jornais, periodicos e nas modalidades de servicos de radiodifusao sonora e de sons e imagens de "
           u"recepcao livre e gratuita)."},
    {1801, u"Servicos de regulacao de sinistros vinculados a contratos de seguros; inspecao e avaliacao de riscos para "
           u"cobertura de contratos de seguros; prevencao e gerencia de riscos seguraveis e congeneres."},
    {1901, u"Servicos de distribuicao e venda de bilhetes e demais produtos de loteria, bingos, cartoes, pules ou "
           u"cupons de apostas, sorteios, premios, inclusive os decorrentes de titulos de capitalizacao e congeneres."},
    {2001, u"Servicos portuarios, ferroportuarios, utilizacao de porto, movimentacao de passageiros, reboque de "
           u"embarcacoes, rebocador escoteiro, atracacao, desatracacao, servicos de praticagem, capatazia, armazenagem "
           u"de qualquer natureza, servicos acessorios, movimentacao de mercadorias, servicos de apoio maritimo, de "
           u"movimentacao ao largo, servicos de armadores, estiva, conferencia, logistica e congeneres."},
    {2002, u"Servicos aeroportuarios, utilizacao de aeroporto, movimentacao de passageiros, armazenagem de qualquer "
           u"natureza, capatazia, movimentacao de aeronaves, servicos de apoio aeroportuarios, servicos acessorios, "
           u"movimentacao de mercadorias, logistica e congeneres."},
    {2003, u"Servicos de terminais rodoviarios, ferroviarios, metroviarios, movimentacao de passageiros, mercadorias, "
           u"inclusive suas operacoes, logistica e congeneres."},
    {2101, u"Servicos de registros publicos, cartorarios e notariais."},
    {2201, u"Servicos de exploracao de rodovia mediante cobranca de preco ou pedagio dos usuarios, envolvendo execucao "
           u"de servicos de conservacao, manutencao, melhoramentos para adequacao de capacidade e seguranca de "
           u"transito, operacao, monitoracao, assistencia aos usuarios e outros servicos definidos em contratos, atos "
           u"de concessao ou de permissao ou em normas oficiais."},
    {2301, u"Servicos de programacao e comunicacao visual, desenho industrial e congeneres."},
    {2401,
     u"Servicos de chaveiros, confeccao de carimbos, placas, sinalizacao visual, banners, adesivos e congeneres."},
    {2501,
     u"Funerais, inclusive fornecimento de caixao, urna ou esquifes; aluguel de capela; transporte do corpo "
     u"cadaverico; fornecimento de flores, coroas e outros paramentos; desembaraco de certidao de obito; fornecimento "
     u"de veu, essa e outros adornos; embalsamento, embelezamento, conservacao ou restauracao de cadaveres."},
    {2502, u"Translado intramunicipal e cremacao de corpos e partes de corpos cadavericos."},
    {2503, u"Planos ou convenio funerarios."},
    {2504, u"Manutencao e conservacao de jazigos e cemiterios."},
    {2505, u"Cessao de uso de espacos em cemiterios para sepultamento."},
    {2601, u"Servicos de coleta, remessa ou entrega de correspondencias, documentos, objetos, bens ou valores, "
           u"inclusive pelos correios e suas agencias franqueadas; courrier e congeneres."},
    {2701, u"Servicos de assistencia social."},
    {2798, u"Licenciamento ou cessão de direito de uso de programas de computação, inclusive distribuição."},
    {2801, u"Servicos de avaliacao de bens e servicos de qualquer natureza."},
    {2901, u"Servicos de biblioteconomia."},
    {3001, u"Servicos de biologia, biotecnologia e quimica."},
    {3101, u"Servicos tecnicos em edificacoes, eletronica, eletrotecnica, mecanica, telecomunicacoes e congeneres."},
    {3201, u"Servicos de desenhos tecnicos."},
    {3301, u"Servicos de desembaraco aduaneiro, comissarios, despachantes e congeneres."},
    {3401, u"Servicos de investigacoes particulares, detetives e congeneres."},
    {3501, u"Servicos de reportagem, assessoria de imprensa, jornalismo e relacoes publicas."},
    {3601, u"Servicos de meteorologia."},
    {3701, u"Servicos de artistas, atletas, modelos e manequins."},
    {3801, u"Servicos de museologia."},
    {3901, u"Servicos de ourivesaria e lapidacao (quando o material for fornecido pelo tomador do servico)."},
    {4001, u"Obras de arte sob encomenda."},
    {4030, u"Medicina e biomedicina"},
    {6491, u"Fornecimento de mão-de-obra, mesmo em caráter temporário, inclusive de empregados ou trabalhadores, "
           u"avulsos ou temporários, contratados pelo prestador de serviço."},
};

static_assert(std::size(kItens) == 208);

} // namespace

QString DescricaoItemServico(int chave) {
    const auto* fim = std::end(kItens);
    const auto* it =
        std::lower_bound(std::begin(kItens), fim, chave, [](const ItemServico& i, int c) { return i.chave < c; });
    if (it == fim || it->chave != chave)
        return {};
    return QString::fromUtf16(it->descricao);
}

} // namespace nfse
