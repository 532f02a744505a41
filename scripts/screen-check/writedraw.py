# Writes the draw file of one step of the screen check into a folder, whole, in the
# layout the main program writes: writedraw.py ball|removed|winner <folder>
import json, sys, os
def write(balls, action, winners=(), short=(), model="75 x 20"):
    def obj(pairs, ind):
        if not pairs: return "{}"
        pad = "  " * (ind + 1)
        return "{\r\n" + ",\r\n".join(pad + json.dumps(k, ensure_ascii=False) + ":" + (v if v.startswith("{") else json.dumps(v, ensure_ascii=False)) for k, v in pairs) + "\r\n" + "  " * ind + "}"
    n = len(balls); total = 60 if model == "60 x 10" else 75
    root = [("informarDadosRodada", obj([("numRod","0"),("premio",""),("totalCham",str(n)),("restamCham",str(total-n if n else 0)),("modeloBingo",model)],1)),
            ("NomeOrgEvento", obj([("NomeOrg","")],1)),
            ("AcaoExecutar", obj([("Acao",action)],1)),
            ("PedrasSorteadas", obj([("N%d"%(i+1), b) for i,b in enumerate(balls)],1)),
            ("CartelasGanhadoras", obj(list(winners),1)),
            ("CartelasPorUmaP", obj([(s,"") for s in short],1))]
    data = (obj(root,0) + "\r\n").encode("utf-8")
    folder = sys.argv[2]
    tmp = os.path.join(folder, "sorteadas.json.tmp")
    open(tmp, "wb").write(data)
    os.replace(tmp, os.path.join(folder, "sorteadas.json"))
step = sys.argv[1]
if step == "ball": write(["07","12","23","45","61","03","58"], "Ins", short=["      000011","      000154"])
if step == "removed": write(["07","12","23","45","61","03"], "Exc", short=["      000011"])
if step == "winner": write(["07","12","23","45","61","03","70"], "Ins", winners=[("      000011","Conceição Ávila / Ouro Preto")])
