### Frases do motor do Pelorin: erros, avisos, problemas de um salvamento, nomes de
### categorias, pastas e arquivos, páginas de conversa e relatório.
### As variáveis entre chaves ({ $detalhe }, { $n }...) não se traduzem.

## Categorias (também são os nomes das pastas de um salvamento)

cat-fotos = Fotos und Videos
cat-mensagens = Nachrichten
cat-whatsapp = WhatsApp
cat-contatos = Kontakte
cat-chamadas = Anrufe
cat-gravacoes = Aufnahmen
cat-arquivos = Dateien

## Sentido de uma chamada, na planilha de chamadas

chamada-recebida = Eingehend
chamada-feita = Ausgehend
chamada-perdida = Verpasst
chamada-recusada = Abgelehnt

## Nomes genéricos

celular = Handy
celular-android = Android-Handy
sem-nome = Ohne Namen
conversa-sem-titulo = Unterhaltung
# Códigos do strftime para datas e horas nas páginas e planilhas.
formato-data-hora = %d.%m.%Y %H:%M

## Pastas

pasta-sem-data = Ohne Datum
pasta-apagadas = Zuletzt gelöscht
pasta-lixeira = Papierkorb
pasta-anexos = Anhänge
pasta-nao-existe = der Ordner { $pasta } existiert nicht
pasta-destino-invalida = das gewählte Ziel ist kein gültiger Ordnerpfad

## Arquivos de um salvamento

arquivo-relatorio = Bericht
arquivo-todas-conversas = Alle Unterhaltungen
arquivo-contatos = Kontakte
arquivo-chamadas = Anrufe

## Títulos das colunas das planilhas, separados por "|"

csv-contatos = Name|Firma|Telefonnummern|E-Mails
csv-chamadas = Datum|Art|Nummer|Name|Dauer (s)

## Erros

erro-io = Eine Datei konnte nicht gelesen oder geschrieben werden: { $detalhe }
erro-nao-e-backup = Dieser Ordner sieht nicht nach einem auf dem PC erstellten iPhone-Backup aus ({ $detalhe }).
erro-backup-incompleto = Dieses Backup wurde nicht fertig. Erstelle ein neues Backup mit idevicebackup2 (Debian-Paket libimobiledevice-utils): Ist das iPhone per Kabel verbunden, führe { "idevicebackup2 backup --full" } mit einem Ordner aus und versuche es erneut.
erro-pede-senha = Dieses Backup ist verschlüsselt. Gib das Passwort ein, das beim Einschalten der Verschlüsselung gewählt wurde.
erro-senha-errada = Das Passwort öffnet dieses Backup nicht. Achte auf Groß- und Kleinschreibung und versuche es erneut.
erro-formato = Eine Datei liegt in einem Format vor, das ich nicht kenne: { $detalhe }
erro-banco = Eine Datenbank des Handys konnte nicht gelesen werden: { $detalhe }
erro-adb = Keine Verbindung zum Handy über das Kabel: { $detalhe }
erro-cancelado = Abgebrochen.

## Android e adb

adb-resposta-invalida = ungültige Antwort von adb
adb-resposta-inesperada = unerwartete Antwort von adb
adb-recusou = das Handy hat die Anfrage abgelehnt
adb-celular-saiu = das Handy wurde getrennt, bevor seine Antwort zu Ende war
adb-celular-calado = das Handy antwortet nicht mehr
adb-pedido-calado = das Handy hat auf diese Anfrage nicht geantwortet, antwortet aber noch auf die anderen
adb-comando-interrompido = das Handy hat den Befehl abgebrochen, bevor seine Antwort zu Ende war
android-nao-libera = das Gerät gibt das nicht frei

## Ferramentas do Google (adb)

ferramentas-falha-download = die Google-Tools konnten nicht heruntergeladen werden: { $detalhe }
ferramentas-sem-adb = das Google-Paket enthält kein adb

## Backup de iPhone

backup-manifesto-sem-tabela = Manifest.db ohne die Tabelle Files
backup-arquivo-sem-chave = Datei ohne Schlüssel in einem verschlüsselten Backup
backup-arquivo-sumiu = Datei ist nicht mehr im Backup
backup-blocos-incompletos = verschlüsselte Datei, deren Größe nicht in ganze Blöcke aufgeht

## Avisos da leitura

aviso-android-contatos = Dieses Handy gibt seine Kontakte über das Kabel nicht frei. Sie liegen meist in deinem Google-Konto (https://contacts.google.com).
aviso-android-mensagens = Dieses Handy gibt seine SMS über das Kabel nicht frei (das ist bei vielen neueren Geräten so).
aviso-android-chamadas = Dieses Handy gibt seine Anrufliste über das Kabel nicht frei.
aviso-android-contatos-incompleto = Nicht alle Kontakte des Handys konnten gelesen werden; die gelesenen bleiben erhalten: { $detalhe }
aviso-android-mensagens-incompleto = Nicht alle SMS des Handys konnten gelesen werden; die gelesenen bleiben erhalten: { $detalhe }
aviso-android-chamadas-incompleto = Die Anrufliste des Handys konnte nicht ganz gelesen werden; die gelesenen Anrufe bleiben erhalten: { $detalhe }
aviso-android-whatsapp = Unter Android speichert WhatsApp die Chats verschlüsselt. Die App sichert Fotos, Audios, Videos und Dokumente; die Textnachrichten kommen über das eigene Backup von WhatsApp zurück.
aviso-android-pasta-ilegivel =
    { $n ->
        [one] { $n } Ordner des Handys konnte nicht bis zum Ende gelesen werden; sein Inhalt fehlt in der Analyse: { $pasta }
       *[other] { $n } Ordner des Handys konnten nicht bis zum Ende gelesen werden; ihr Inhalt fehlt in der Analyse. Der erste: { $pasta }
    }
aviso-android-pastas-demais = Das Handy enthält zu viele Ordner und Dateien, um sie bis zum Ende zu lesen: Die Suche hat bei { $pasta } aufgehört. Was bis dahin gefunden wurde, ist in der Analyse; der Rest fehlt.
aviso-iphone-contatos = Die Kontakte konnten nicht gelesen werden: { $detalhe }
aviso-iphone-mensagens = Die Nachrichten konnten nicht gelesen werden: { $detalhe }
aviso-iphone-whatsapp = Die WhatsApp-Chats konnten nicht gelesen werden: { $detalhe }
aviso-iphone-chamadas = Die Anrufe konnten nicht gelesen werden: { $detalhe }
aviso-iphone-fotos = Die Fotomediathek konnte nicht gelesen werden (die Fotos werden trotzdem gesichert, nach dem Dateidatum): { $detalhe }
aviso-iphone-contatos-incompleto = Nicht alle Kontakte konnten gelesen werden; die gelesenen bleiben erhalten: { $detalhe }
aviso-iphone-mensagens-incompleto = Nicht alle Nachrichten konnten gelesen werden; die gelesenen bleiben erhalten: { $detalhe }
aviso-iphone-whatsapp-incompleto = Nicht alle WhatsApp-Chats konnten gelesen werden; was gelesen werden konnte, bleibt erhalten: { $detalhe }
aviso-iphone-chamadas-incompleto = Nicht alle Anrufe konnten gelesen werden; die gelesenen bleiben erhalten: { $detalhe }
aviso-iphone-fotos-incompleto = Die Fotomediathek konnte nicht vollständig gelesen werden (alle Fotos werden trotzdem gesichert, manche nach dem Dateidatum): { $detalhe }
aviso-iphone-manifesto-incompleto = Die Dateiliste des Backups konnte nicht vollständig gelesen werden; Dateien, deren Eintrag nicht gelesen werden konnte, fehlen: { $detalhe }
aviso-pasta-ilegivel =
    { $n ->
        [one] { $n } Ordner oder Datei konnte nicht gelesen werden: { $pasta }
       *[other] { $n } Ordner oder Dateien konnten nicht gelesen werden; der erste: { $pasta }
    }

## Problemas de um salvamento

problema-nomes-repetidos = zu viele gleiche Namen
problema-criar-arquivo = die Datei konnte im Ziel nicht angelegt werden: { $detalhe }
problema-leitura-parou = das Lesen brach mittendrin ab: { $detalhe }
problema-origem-ilegivel = die Datei konnte an der Quelle nicht gelesen werden: { $detalhe }
problema-gravacao-parou = das Schreiben ins Ziel brach mittendrin ab: { $detalhe }
problema-sha-gravado = die geschriebene Datei stimmt nicht mit dem Gelesenen überein (Datenträger defekt oder voll?)
problema-sha-origem = die Datei hat sich auf dem Handy während des Kopierens geändert, oder die Kopie weicht ab; am besten noch einmal sichern
problema-pagina-conversa = die Seite der Unterhaltung konnte nicht angelegt werden: { $detalhe }
problema-gravar-conversa = die Unterhaltung konnte nicht geschrieben werden: { $detalhe }
problema-indice = das Verzeichnis konnte nicht geschrieben werden: { $detalhe }
problema-contatos = die Kontakte konnten nicht geschrieben werden: { $detalhe }
problema-chamadas = die Anrufe konnten nicht geschrieben werden: { $detalhe }
problema-relatorio = diese Datei konnte nicht geschrieben werden: { $detalhe }

## Páginas de conversa

html-anexo-nao-salvo = Anhang nicht gesichert
html-sub-conversa =
    { $n ->
        [one] { $n } Nachricht
       *[other] { $n } Nachrichten
    } · von { $aparelho } gesichert mit Pelorin
html-mensagens =
    { $n ->
        [one] { $n } Nachricht
       *[other] { $n } Nachrichten
    }
html-conversas =
    { $n ->
        [one] { $n } Unterhaltung
       *[other] { $n } Unterhaltungen
    }

## Relatório

rel-titulo = Bericht · { $aparelho }
rel-h1 = Bericht zur Datenrettung
rel-periodo = Von { $inicio } bis { $fim } · Pelorin { $versao }
rel-col-categoria = Kategorie
rel-col-itens = Einträge
rel-col-arquivos = Dateien
rel-col-tamanho = Größe
rel-conferidos =
    { $n ->
        [one] { $n } Datei geschrieben und nach dem Schreiben per SHA-256 geprüft.
       *[other] { $n } Dateien geschrieben und nach dem Schreiben per SHA-256 geprüft.
    }
rel-conferidos-origem = { $n } davon auch mit dem auf dem Handy selbst berechneten SHA-256 geprüft.
rel-sem-problemas = Keine Probleme: alles wurde gesichert und geprüft.
rel-problemas = Probleme
rel-avisos = Hinweise beim Lesen
rel-json = Die vollständige Liste der Dateien, mit dem SHA-256 jeder Datei, steht in relatorio.json.

## Textos do aplicativo

app-sem-ferramentas = Die Google-Tools wurden noch nicht heruntergeladen.
app-abrindo-backup = Backup wird geöffnet…
app-lendo-backup = Backup wird gelesen…
app-nada-aberto = Nichts geöffnet.
app-escolha-categoria = Wähle mindestens eine Kategorie.
