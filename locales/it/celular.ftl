### Frases do motor do Pelorin: erros, avisos, problemas de um salvamento, nomes de
### categorias, pastas e arquivos, páginas de conversa e relatório.
### As variáveis entre chaves ({ $detalhe }, { $n }...) não se traduzem.

## Categorias (também são os nomes das pastas de um salvamento)

cat-fotos = Foto e video
cat-mensagens = Messaggi
cat-whatsapp = WhatsApp
cat-contatos = Contatti
cat-chamadas = Chiamate
cat-gravacoes = Registrazioni
cat-arquivos = File

## Sentido de uma chamada, na planilha de chamadas

chamada-recebida = Ricevuta
chamada-feita = Effettuata
chamada-perdida = Persa
chamada-recusada = Rifiutata

## Nomes genéricos

celular = Telefono
celular-android = Telefono Android
sem-nome = Senza nome
conversa-sem-titulo = Conversazione
# Códigos do strftime para datas e horas nas páginas e planilhas.
formato-data-hora = %d/%m/%Y %H:%M

## Pastas

pasta-sem-data = Senza data
pasta-apagadas = Eliminati di recente
pasta-lixeira = Cestino
pasta-anexos = allegati
pasta-nao-existe = la cartella { $pasta } non esiste
pasta-destino-invalida = la destinazione scelta non è un percorso di cartella valido

## Arquivos de um salvamento

arquivo-relatorio = Rapporto
arquivo-todas-conversas = Tutte le conversazioni
arquivo-contatos = contatti
arquivo-chamadas = chiamate

## Títulos das colunas das planilhas, separados por "|"

csv-contatos = Nome|Azienda|Telefoni|E-mail
csv-chamadas = Data|Tipo|Numero|Nome|Durata (s)

## Erros

erro-io = Non è stato possibile leggere o scrivere un file: { $detalhe }
erro-nao-e-backup = Questa cartella non sembra un backup di iPhone fatto sul PC ({ $detalhe }).
erro-backup-incompleto = Questo backup è rimasto a metà. Fai un nuovo backup con idevicebackup2 (pacchetto Debian libimobiledevice-utils): con l’iPhone collegato via cavo, esegui { "idevicebackup2 backup --full" } seguito da una cartella e riprova.
erro-pede-senha = Questo backup è crittografato. Inserisci la password scelta quando è stata attivata la crittografia.
erro-senha-errada = La password non apre questo backup. Controlla maiuscole e minuscole e riprova.
erro-formato = Ho trovato un file in un formato che non riconosco: { $detalhe }
erro-banco = Non è stato possibile leggere un database del telefono: { $detalhe }
erro-adb = Non è stato possibile comunicare con il telefono tramite il cavo: { $detalhe }
erro-cancelado = Annullato.

## Android e adb

adb-resposta-invalida = risposta non valida da adb
adb-resposta-inesperada = risposta inattesa da adb
adb-recusou = il telefono ha rifiutato la richiesta
adb-celular-saiu = il telefono si è scollegato prima di finire la risposta
adb-celular-calado = il telefono ha smesso di rispondere
adb-pedido-calado = il telefono non ha risposto a questa richiesta, anche se risponde ancora alle altre
adb-comando-interrompido = il telefono ha interrotto il comando prima di finire la risposta
android-nao-libera = il dispositivo non lo consente

## Ferramentas do Google (adb)

ferramentas-falha-download = non è stato possibile scaricare gli strumenti di Google: { $detalhe }
ferramentas-sem-adb = il pacchetto di Google non contiene adb

## Backup de iPhone

backup-manifesto-sem-tabela = Manifest.db senza la tabella Files
backup-arquivo-sem-chave = file senza chiave in un backup crittografato
backup-arquivo-sumiu = il file non è più nel backup
backup-blocos-incompletos = file crittografato con una dimensione che non torna in blocchi

## Avisos da leitura

aviso-android-contatos = Questo telefono non rende disponibili i contatti tramite il cavo. Di solito si trovano nel tuo account Google (https://contacts.google.com).
aviso-android-mensagens = Questo telefono non rende disponibili gli SMS tramite il cavo (succede con molti dispositivi recenti).
aviso-android-chamadas = Questo telefono non rende disponibile la cronologia delle chiamate tramite il cavo.
aviso-android-contatos-incompleto = Non è stato possibile leggere tutti i contatti del telefono; quelli letti sono stati mantenuti: { $detalhe }
aviso-android-mensagens-incompleto = Non è stato possibile leggere tutti gli SMS del telefono; quelli letti sono stati mantenuti: { $detalhe }
aviso-android-chamadas-incompleto = Non è stato possibile leggere tutta la cronologia delle chiamate del telefono; le chiamate lette sono state mantenute: { $detalhe }
aviso-android-whatsapp = Su Android, WhatsApp conserva le chat crittografate. L’app salva foto, audio, video e documenti; i messaggi di testo si recuperano con il backup di WhatsApp stesso.
aviso-android-pasta-ilegivel =
    { $n ->
        [one] Non è stato possibile leggere fino in fondo { $n } cartella del telefono; il suo contenuto è rimasto fuori dall’analisi: { $pasta }
       *[other] Non è stato possibile leggere fino in fondo { $n } cartelle del telefono; il loro contenuto è rimasto fuori dall’analisi. La prima: { $pasta }
    }
aviso-android-pastas-demais = Il telefono contiene troppe cartelle e file per leggerli fino in fondo: la ricerca si è fermata a { $pasta }. Ciò che è stato trovato fin lì è nell’analisi; il resto è rimasto fuori.
aviso-iphone-contatos = Non è stato possibile leggere i contatti: { $detalhe }
aviso-iphone-mensagens = Non è stato possibile leggere i messaggi: { $detalhe }
aviso-iphone-whatsapp = Non è stato possibile leggere le chat di WhatsApp: { $detalhe }
aviso-iphone-chamadas = Non è stato possibile leggere le chiamate: { $detalhe }
aviso-iphone-fotos = Non è stato possibile leggere la libreria foto (le foto vengono salvate comunque, in base alla data del file): { $detalhe }
aviso-iphone-contatos-incompleto = Non è stato possibile leggere tutti i contatti; quelli letti sono stati mantenuti: { $detalhe }
aviso-iphone-mensagens-incompleto = Non è stato possibile leggere tutti i messaggi; quelli letti sono stati mantenuti: { $detalhe }
aviso-iphone-whatsapp-incompleto = Non è stato possibile leggere tutte le chat di WhatsApp; quanto letto è stato mantenuto: { $detalhe }
aviso-iphone-chamadas-incompleto = Non è stato possibile leggere tutte le chiamate; quelle lette sono state mantenute: { $detalhe }
aviso-iphone-fotos-incompleto = Non è stato possibile leggere tutta la libreria foto (tutte le foto vengono salvate comunque, alcune in base alla data del file): { $detalhe }
aviso-iphone-manifesto-incompleto = Non è stato possibile leggere tutto l’elenco dei file del backup; i file la cui voce non è stata letta sono rimasti fuori: { $detalhe }
aviso-pasta-ilegivel =
    { $n ->
        [one] Non è stato possibile leggere { $n } cartella o file: { $pasta }
       *[other] Non è stato possibile leggere { $n } cartelle o file; il primo: { $pasta }
    }

## Problemas de um salvamento

problema-nomes-repetidos = troppi nomi ripetuti
problema-criar-arquivo = non è stato possibile creare il file nella destinazione: { $detalhe }
problema-leitura-parou = la lettura si è interrotta a metà: { $detalhe }
problema-origem-ilegivel = non è stato possibile leggere il file all’origine: { $detalhe }
problema-gravacao-parou = la scrittura nella destinazione si è interrotta a metà: { $detalhe }
problema-sha-gravado = il file scritto non corrisponde a quanto letto (disco difettoso o pieno?)
problema-sha-origem = il file è cambiato sul telefono durante la copia, oppure la copia è risultata diversa; conviene salvare di nuovo
problema-pagina-conversa = non è stato possibile creare la pagina della conversazione: { $detalhe }
problema-gravar-conversa = non è stato possibile scrivere la conversazione: { $detalhe }
problema-indice = non è stato possibile scrivere l’indice: { $detalhe }
problema-contatos = non è stato possibile scrivere i contatti: { $detalhe }
problema-chamadas = non è stato possibile scrivere le chiamate: { $detalhe }
problema-relatorio = non è stato possibile scrivere questo file: { $detalhe }

## Páginas de conversa

html-anexo-nao-salvo = allegato non salvato
html-sub-conversa =
    { $n ->
        [one] { $n } messaggio
       *[other] { $n } messaggi
    } · salvato da { $aparelho } con Pelorin
html-mensagens =
    { $n ->
        [one] { $n } messaggio
       *[other] { $n } messaggi
    }
html-conversas =
    { $n ->
        [one] { $n } conversazione
       *[other] { $n } conversazioni
    }

## Relatório

rel-titulo = Rapporto · { $aparelho }
rel-h1 = Rapporto del recupero
rel-periodo = Dal { $inicio } al { $fim } · Pelorin { $versao }
rel-col-categoria = Categoria
rel-col-itens = Elementi
rel-col-arquivos = File
rel-col-tamanho = Dimensione
rel-conferidos =
    { $n ->
        [one] { $n } file scritto e verificato con SHA-256 dopo la scrittura.
       *[other] { $n } file scritti e verificati con SHA-256 dopo la scrittura.
    }
rel-conferidos-origem = { $n } verificati anche con lo SHA-256 calcolato sul telefono stesso.
rel-sem-problemas = Nessun problema: tutto è stato salvato e verificato.
rel-problemas = Problemi
rel-avisos = Avvisi della lettura
rel-json = L’elenco completo dei file, con lo SHA-256 di ciascuno, si trova in relatorio.json.

## Textos do aplicativo

app-sem-ferramentas = Gli strumenti di Google non sono ancora stati scaricati.
app-abrindo-backup = Apertura del backup…
app-lendo-backup = Lettura del backup…
app-nada-aberto = Niente di aperto.
app-escolha-categoria = Scegli almeno una categoria.
